<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutPage</name>
    <message>
        <source>版本号：v%1</source>
        <translation>Version: v%1</translation>
    </message>
    <message>
        <source>官方网址</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>连接地址：%1</source>
        <translation>Connected to: %1</translation>
    </message>
    <message>
        <source>© Solvanto. 保留所有权利。</source>
        <translation>© Solvanto. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>CategoryColumn</name>
    <message>
        <source>这里还没有内容</source>
        <translation>Nothing here yet</translation>
    </message>
    <message>
        <source>立即重试</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>ClearHistoryDialog</name>
    <message>
        <source>清除全部搜索历史？</source>
        <translation>Clear the whole search history?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>ConnectingView</name>
    <message>
        <source>正在尝试连接服务器...</source>
        <translation>Connecting to the server...</translation>
    </message>
</context>
<context>
    <name>ContinueRow</name>
    <message>
        <source>继续观看</source>
        <translation>Continue watching</translation>
    </message>
</context>
<context>
    <name>DetailContent</name>
    <message>
        <source>返回首页</source>
        <translation>Back to home</translation>
    </message>
    <message>
        <source>选集列表：</source>
        <translation>Episodes:</translation>
    </message>
    <message>
        <source>已收藏</source>
        <translation>In favourites</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Add to favourites</translation>
    </message>
</context>
<context>
    <name>DetailInfo</name>
    <message>
        <source>高清</source>
        <translation>HD</translation>
    </message>
    <message>
        <source>导演：</source>
        <translation>Director:</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>主演：</source>
        <translation>Cast:</translation>
    </message>
    <message>
        <source>剧情介绍：</source>
        <translation>Synopsis:</translation>
    </message>
    <message>
        <source>暂无介绍</source>
        <translation>No synopsis</translation>
    </message>
</context>
<context>
    <name>DetailPage</name>
    <message>
        <source>获取详情失败</source>
        <translation>Could not load the details</translation>
    </message>
</context>
<context>
    <name>DetailPageState</name>
    <message>
        <source>立即播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>继续播放 · %1</source>
        <translation>Continue · %1</translation>
    </message>
</context>
<context>
    <name>ErrorReason</name>
    <message>
        <source>连接 API 服务器超时，请检查您的网络设置</source>
        <translation>The server did not answer in time. Please check your network settings.</translation>
    </message>
    <message>
        <source>无法连接到服务器，请检查地址和网络</source>
        <translation>Cannot reach the server. Please check its address and your network.</translation>
    </message>
    <message>
        <source>服务器出错（HTTP %1），请稍后重试</source>
        <translation>The server had an error (HTTP %1). Please try again later.</translation>
    </message>
    <message>
        <source>服务器返回的内容无法识别</source>
        <translation>The server&apos;s answer could not be read.</translation>
    </message>
</context>
<context>
    <name>ErrorView</name>
    <message>
        <source>网络连接困难</source>
        <translation>Network trouble</translation>
    </message>
</context>
<context>
    <name>FavouritesPage</name>
    <message>
        <source>收藏</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>还没有收藏的影片</source>
        <translation>No favourites yet</translation>
    </message>
</context>
<context>
    <name>FavouritesPageState</name>
    <message>
        <source>共 %1 部影片</source>
        <translation>%1 titles</translation>
    </message>
</context>
<context>
    <name>FilterRow</name>
    <message>
        <source>%1：</source>
        <translation>%1:</translation>
    </message>
</context>
<context>
    <name>HeroInfo</name>
    <message>
        <source>加载中...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>正在获取内容详情...</source>
        <translation>Loading the details...</translation>
    </message>
    <message>
        <source>立即播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>详情介绍</source>
        <translation>Details</translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <source>观看历史</source>
        <translation>Watch history</translation>
    </message>
    <message>
        <source>清空历史</source>
        <translation>Clear history</translation>
    </message>
    <message>
        <source>暂无观看历史</source>
        <translation>No watch history yet</translation>
    </message>
</context>
<context>
    <name>HistoryPageState</name>
    <message>
        <source>共 %1 条记录</source>
        <translation>%1 entries</translation>
    </message>
</context>
<context>
    <name>HomePageState</name>
    <message>
        <source>按时间</source>
        <translation>Newest</translation>
    </message>
    <message>
        <source>按热度</source>
        <translation>Most watched</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>今年</source>
        <translation>This year</translation>
    </message>
    <message>
        <source>去年</source>
        <translation>Last year</translation>
    </message>
    <message>
        <source>10年代</source>
        <translation>2010s</translation>
    </message>
    <message>
        <source>00年代</source>
        <translation>2000s</translation>
    </message>
    <message>
        <source>90年代</source>
        <translation>1990s</translation>
    </message>
    <message>
        <source>80年代</source>
        <translation>1980s</translation>
    </message>
    <message>
        <source>更早</source>
        <translation>Earlier</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>正在热播</source>
        <translation>Trending</translation>
    </message>
    <message>
        <source>最新%1</source>
        <translation>New: %1</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>年份</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>地区</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>排序</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Favourites</translation>
    </message>
</context>
<context>
    <name>LoadingView</name>
    <message>
        <source>正在加载视频...</source>
        <translation>Loading the video...</translation>
    </message>
</context>
<context>
    <name>OptionList</name>
    <message>
        <source>左右键调整，5 秒一档</source>
        <translation>Left/Right: 5 s steps</translation>
    </message>
</context>
<context>
    <name>OptionsRow</name>
    <message>
        <source>播放设置</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>倍速</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>音轨</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>字幕</source>
        <translation>Subtitles</translation>
    </message>
    <message>
        <source>画面</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>跳过片头/片尾</source>
        <translation>Skip opening/ending</translation>
    </message>
</context>
<context>
    <name>Pagination</name>
    <message>
        <source>上一页</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>第 %1 / %2 页</source>
        <translation>Page %1 / %2</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>PlaySources</name>
    <message>
        <source>主线路</source>
        <translation>Main source</translation>
    </message>
    <message>
        <source>线路二</source>
        <translation>Source 2</translation>
    </message>
    <message>
        <source>线路三</source>
        <translation>Source 3</translation>
    </message>
    <message>
        <source>线路%1</source>
        <translation>Source %1</translation>
    </message>
    <message>
        <source>线路四</source>
        <translation>Source 4</translation>
    </message>
</context>
<context>
    <name>PlayerArea</name>
    <message>
        <source>视频加载失败</source>
        <translation>The video could not be loaded</translation>
    </message>
</context>
<context>
    <name>PlayerOptions</name>
    <message>
        <source>铺满</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>拉伸</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>原始比例</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>倍速</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>音轨</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>字幕</source>
        <translation>Subtitles</translation>
    </message>
    <message>
        <source>画面</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>跳过片头/片尾</source>
        <translation>Skip opening/ending</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>粤语</source>
        <translation>Cantonese</translation>
    </message>
    <message>
        <source>英语</source>
        <translation>English</translation>
    </message>
    <message>
        <source>日语</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>韩语</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>字幕 %1</source>
        <translation>Subtitles %1</translation>
    </message>
    <message>
        <source>音轨 %1</source>
        <translation>Audio %1</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>片头 %1 秒</source>
        <translation>Opening %1 s</translation>
    </message>
    <message>
        <source>片尾 %1 秒</source>
        <translation>Ending %1 s</translation>
    </message>
</context>
<context>
    <name>ProgressPanel</name>
    <message>
        <source>本集已播完</source>
        <translation>Episode finished</translation>
    </message>
    <message>
        <source>即将跳过片尾</source>
        <translation>About to skip the ending</translation>
    </message>
</context>
<context>
    <name>RetryButton</name>
    <message>
        <source>立即重试</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>SearchPageState</name>
    <message>
        <source>想看点什么呢？</source>
        <translation>What would you like to watch?</translation>
    </message>
    <message>
        <source>未找到相关视频</source>
        <translation>No videos found</translation>
    </message>
</context>
<context>
    <name>SearchSidePanel</name>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>搜索视频</source>
        <translation>Search videos</translation>
    </message>
    <message>
        <source>输入片名、导演、主演...</source>
        <translation>Title, director, cast...</translation>
    </message>
    <message>
        <source>搜索历史</source>
        <translation>Recent searches</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>ShortcutTips</name>
    <message>
        <source>遥控器快捷键：
OK键：播放/暂停
方向下：选中进度条
方向左：返回侧边栏</source>
        <translation>Remote keys:
OK: play/pause
Down: progress bar
Left: back to the side panel</translation>
    </message>
</context>
<context>
    <name>SidePanel</name>
    <message>
        <source>播放源</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>选集</source>
        <translation>Episodes</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>发现新版本 V%1</source>
        <translation>New version V%1</translation>
    </message>
    <message>
        <source>以后再说</source>
        <translation>Later</translation>
    </message>
</context>
<context>
    <name>UpdateDialogState</name>
    <message>
        <source>无法打开下载链接</source>
        <translation>Could not open the download link</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Update now</translation>
    </message>
</context>
<context>
    <name>UpdateUtil</name>
    <message>
        <source>发现新版本，请更新体验更多功能。</source>
        <translation>A new version is out: update to get more features.</translation>
    </message>
</context>
</TS>
