#include "app_main.h"
#include "common/debug_log.h"
#include "app/qml_modules.h"

int main(int argc, char *argv[])
{
    // The log's own form on standard output, before anything can write to it.
    installLogHandler();
    return runApp(argc, argv);
}
