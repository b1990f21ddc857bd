import QtQuick
import Solvanto.Core
import Solvanto.Home

// What went wrong, in one line, by its cause: no answer in time, no
// connection, an HTTP error (with its status) or an answer that cannot be read.
Text {
    id: reason

    // HomePageState.ErrorCause, and the status of an HTTP error.
    property int cause: HomePageState.TimedOut
    property int status: 0

    text: reason.cause === HomePageState.Unreachable ? qsTr("无法连接到服务器，请检查地址和网络")
        : reason.cause === HomePageState.HttpError ? qsTr("服务器出错（HTTP %1），请稍后重试").arg(reason.status)
        : reason.cause === HomePageState.Unreadable ? qsTr("服务器返回的内容无法识别")
        : qsTr("连接 API 服务器超时，请检查您的网络设置")
    color: Theme.dimText
    font.pixelSize: Theme.mediumSize
}
