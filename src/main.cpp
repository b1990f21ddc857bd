#include "app_main.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(SolvantoPlugin)

int main(int argc, char *argv[])
{
    return runApp(argc, argv);
}
