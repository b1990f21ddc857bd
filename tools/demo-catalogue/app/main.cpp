// solvanto-demo-catalogue: serves the sample catalogue on 127.0.0.1 so the app
// runs without a real catalogue site.

#include "catalogue_server.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>

#include <cstdio>

// The order matters: options are checked first, then the faults are set on the server, then it
// listens, and the address is printed last, when it is final. Exit code 2 means a bad option
// value, 1 that the port could not be opened.
int main(int argc, char *argv[])
{
    // A QGuiApplication only for the fonts the posters are drawn with; this
    // program never opens a window, so it needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is picked in this constructor, so the variable above has to be set
    // before it.
    QGuiApplication app(argc, argv);
    // The cache location below contains the application name, so the name must be set before the
    // default folder is worked out.
    QCoreApplication::setApplicationName(u"solvanto"_qs);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Local demo catalogue for Solvanto."_qs);
    parser.addHelpOption();
    const QCommandLineOption portOption(u"port"_qs, u"Port on 127.0.0.1 (default 8899)."_qs, u"port"_qs, u"8899"_qs);
    const QString defaultDataDir
        = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/demo-catalogue"_qs;
    const QCommandLineOption dataDirOption(u"data-dir"_qs, u"Folder for generated media and posters."_qs, u"dir"_qs,
                                           defaultDataDir);
    // Fault modes for trying the app against a hostile catalogue.
    const QCommandLineOption oversizedOption(
        u"oversized"_qs, u"Answer the title lists with a valid answer of this many bytes."_qs, u"bytes"_qs);
    const QCommandLineOption endlessOption(u"endless"_qs, u"Answer the title lists with a list that never ends."_qs);
    const QCommandLineOption trickleOption(
        u"trickle"_qs, u"Send every catalogue answer 64 bytes at a time, one piece every this many ms."_qs, u"ms"_qs);
    const QCommandLineOption episodesOption(u"episodes"_qs, u"Give every title one source with this many episodes."_qs,
                                            u"count"_qs);
    const QCommandLineOption areasOption(u"areas"_qs, u"Answer the config with an area list of this many regions."_qs,
                                         u"count"_qs);
    const QCommandLineOption floodOption(
        u"flood"_qs, u"Answer every request on another port with a list that never ends, as fast as the client's "
                     "socket takes it (the address printed is that port's)."_qs);
    const QCommandLineOption answerOption(
        u"answer"_qs,
        u"Answer an action's requests with this status and body instead of the catalogue, for example "
        "list=500:oops or videolist=200:closed (repeatable)."_qs,
        u"action=status:body"_qs);
    parser.addOption(portOption);
    parser.addOption(dataDirOption);
    parser.addOptions(
        {oversizedOption, endlessOption, trickleOption, episodesOption, areasOption, floodOption, answerOption});
    parser.process(app);

    bool portOk = false;
    // toUInt() accepts numbers far above 65535, and the later cast to quint16 would wrap them:
    // 65536 would become 0. Port 0 itself passes and lets the system choose a free port.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "Invalid port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    CatalogueServer server(QDir(parser.value(dataDirOption)).absolutePath());
    // Without media the catalogue still browses; only playback is lost.
    if (!server.ensureMedia())
        std::fprintf(stderr, "Warning: demo media could not be generated; episodes will not play.\n");
    if (parser.isSet(oversizedOption))
        server.setOversizedAnswer(u"videolist"_qs, parser.value(oversizedOption).toLongLong());
    // Oversized and endless share the "videolist" entry, so when both are given the endless answer
    // replaces the oversized one.
    if (parser.isSet(endlessOption))
        server.setEndlessAnswer(u"videolist"_qs);
    // The empty action is the fallback for actions without a stream of their own, so --oversized
    // or --endless still decides for "videolist".
    if (parser.isSet(trickleOption))
        server.setTrickle(QString(), 64, parser.value(trickleOption).toInt());
    if (parser.isSet(episodesOption))
        server.setEpisodeCount(parser.value(episodesOption).toInt());
    // This fills the same table as --answer, which is read later, so an --answer for "config"
    // replaces the area list.
    if (parser.isSet(areasOption))
        server.setOverride(u"config"_qs, 200, CatalogueServer::manyAreasConfigBody(parser.value(areasOption).toInt()));
    // For "list=500:oops", equals is 4 and colon is 8, so the three characters from 5 give 500 and
    // the rest is "oops". The colon is searched after the equals sign and only the first one
    // counts, so a JSON body may hold more of them.
    for (const QString &answer : parser.values(answerOption)) {
        const qsizetype equals = answer.indexOf(u'=');
        const qsizetype colon = answer.indexOf(u':', equals + 1);
        bool statusOk = false;
        // An empty action or a missing sign skips the conversion, so statusOk stays false and the
        // error below is reported.
        const int status
            = equals > 0 && colon > equals ? answer.mid(equals + 1, colon - equals - 1).toInt(&statusOk) : 0;
        if (!statusOk) {
            std::fprintf(stderr, "Invalid answer: %s (expected action=status:body)\n", qPrintable(answer));
            return 2;
        }
        const QByteArray body = answer.mid(colon + 1).toUtf8();
        // The content type is judged from the first byte alone; the body is not parsed, so broken
        // JSON can be sent as JSON.
        const bool json = body.startsWith('{') || body.startsWith('[');
        server.setOverride(answer.left(equals), status, body, json ? "application/json" : "text/plain");
    }
    // The server logs the reason for a failure itself.
    if (!server.listen(quint16(port)))
        return 1;
    // Flood mode moves baseUrl() to another port, so it has to be set before the address is
    // printed.
    if (parser.isSet(floodOption))
        server.setMode(CatalogueServer::Mode::Flood);

    std::printf("Demo catalogue listening on %s\n", qPrintable(server.baseUrl().toString()));
    // Output to a pipe is held in a buffer, and exec() does not return while serving, so a script
    // waiting for this line needs the flush.
    std::fflush(stdout);
    return app.exec();
}
