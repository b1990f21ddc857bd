/*
 * Fills a folder with small static HTML pages, one for each episode number, and leaves those
 * already there as they are.
 */
#include "web_pages.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

void ensureWebEpisodePages(const QString &webDir, int count)
{
    QDir().mkpath(webDir);
    for (int n = 1; n <= count; ++n) {
        const QString path = QDir(webDir).filePath(u"episode%1.html"_qs.arg(n));
        if (QFileInfo::exists(path))
            continue;
        const QString html = uR"(<!DOCTYPE html>
<html lang="zh-CN">
<head><meta charset="utf-8"><title>网页播放 第%1集</title>
<style>body{margin:0;height:100vh;display:flex;flex-direction:column;align-items:center;justify-content:center;
background:#1b2735;color:#e8eef5;font-family:"Noto Sans CJK SC",sans-serif}h1{font-size:64px}p{font-size:28px}</style>
</head>
<body><h1>网页播放 · 第%1集</h1><p>这是演示站的网页线路，内容由本地服务器提供。</p></body>
</html>
)"_qs.arg(n);
        // QSaveFile replaces the target only on commit, so an interrupted write cannot leave half
        // a page that the exists check would accept on the next run.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(html.toUtf8());
            file.commit();
        }
    }
}
