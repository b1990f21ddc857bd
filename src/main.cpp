#include "app_main.h"
#include "common/debug_log.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(SolvantoPlugin)

int main(int argc, char *argv[])
{
    // The log's own form on standard output, before anything can write to it.
    installLogHandler();
    return runApp(argc, argv);
}
