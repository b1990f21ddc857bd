// The home screen's start-up load, measured in-process against the local
// catalogue on loopback: from initData() to the end of the home section's load
// (config, categories, hero, hot row and one row per top-level category).
#include "catalogue_server.h"
#include "common/api.h"
#include "common/debug_log.h"
#include "home_page_state.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

QUrl g_baseUrl;

void HomeInitDataToRowsLoaded(benchmark::State &state)
{
    Api::setBaseUrl(g_baseUrl);
    for (auto _ : state) {
        HomePageState home;
        QEventLoop loop;
        QObject::connect(&home, &HomePageState::initSucceeded, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        home.initData();
        loop.exec();
        if (home.rows().isEmpty())
            state.SkipWithError("the home rows did not load");
    }
}
BENCHMARK(HomeInitDataToRowsLoaded)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setDebugLogSink([](const QString &) {});
    QTemporaryDir data;
    CatalogueServer server(data.path());
    server.listen();
    g_baseUrl = server.baseUrl();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
