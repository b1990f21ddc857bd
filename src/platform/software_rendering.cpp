#include "software_rendering.h"

#include <QDir>
#include <QQuickWindow>
#include <QtGlobal>

namespace {

constexpr char kVertexShaderSetting[] = "DRAW_USE_LLVM";

// Whether configure() set the variable (rather than the user).
bool g_addedByUs = false;

} // namespace

namespace SoftwareRendering {

namespace {

bool hasGpu()
{
    const QString forced = qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE");
    if (!forced.isEmpty() && forced != QLatin1String("0") && forced.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
        return false;
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
}

} // namespace

void chooseSceneGraph()
{
    const QString backend = qEnvironmentVariable("QT_QUICK_BACKEND");
    const bool software = backend.isEmpty() ? !hasGpu() : backend == QLatin1String("software");
    if (software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    } else {
        QQuickWindow::setSceneGraphBackend(QString()); // an earlier choice of software undone
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    }
}

bool sceneGraphIsSoftware()
{
    return QQuickWindow::sceneGraphBackend() == QLatin1String("software");
}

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
