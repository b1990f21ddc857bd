import QtQuick

// The hero's picture behind the whole main area, dimmed; black while it
// loads or when there is none.
Rectangle {
    id: background
    objectName: "heroBackground"

    property string pic

    color: "black"

    Image {
        anchors.fill: parent
        source: background.pic
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        verticalAlignment: Image.AlignTop
        horizontalAlignment: Image.AlignHCenter
        opacity: 0.4
        visible: status === Image.Ready
    }
}
