#include "software_rendering.h"

#include <QtGlobal>

namespace {

constexpr char kVertexShaderSetting[] = "DRAW_USE_LLVM";

// Whether configure() set the variable (rather than the user).
bool g_addedByUs = false;

} // namespace

namespace SoftwareRendering {

void configure()
{
    if (qEnvironmentVariableIsSet(kVertexShaderSetting))
        return;
    qputenv(kVertexShaderSetting, "0");
    g_addedByUs = true;
}

QProcessEnvironment environmentForChildren()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (g_addedByUs)
        environment.remove(QString::fromLatin1(kVertexShaderSetting));
    return environment;
}

} // namespace SoftwareRendering
