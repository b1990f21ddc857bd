#pragma once

#include "catalogue_server.h"
#include "common/api.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>

// A local catalogue server that the Api talks to for the length of a test.
class CatalogueFixture {
public:
    CatalogueFixture()
        : server(std::make_unique<CatalogueServer>(dataDir.path()))
    {
        server->listen();
        Api::setBaseUrl(server->baseUrl());
        Api::setConnectTimeoutMs(10000);
    }
    ~CatalogueFixture() { Api::setConnectTimeoutMs(10000); }

    // The query keys of the n-th logged request (negative counts from the end), in order.
    QStringList queryKeys(int n = -1) const
    {
        QStringList keys;
        for (const auto &item : query(n).queryItems())
            keys.append(item.first);
        return keys;
    }
    QUrlQuery query(int n = -1) const
    {
        const QStringList log = server->requestLog();
        const QString request = log.value(n < 0 ? log.size() + n : n);
        return QUrlQuery(request.mid(request.indexOf(QLatin1Char('?')) + 1));
    }
    // Re-points the Api after a mode change that moves the server's port.
    void followServer() { Api::setBaseUrl(server->baseUrl()); }

    QTemporaryDir dataDir;
    std::unique_ptr<CatalogueServer> server;
};

// Runs an asynchronous call and waits for its callback; returns whether it came.
template<typename Result, typename Start> bool awaitResult(Start start, Result *result, int timeoutMs = 5000)
{
    bool done = false;
    start([&](const Result &value) {
        *result = value;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, timeoutMs);
}
