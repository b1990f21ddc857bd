import QtQuick
import Solvanto.Core

// "导演：" and the like: the grey label and its value on one line, the value
// cut with an ellipsis when it is too long.
Item {
    id: row

    property string label
    property string value
    property real fontSize: Theme.mediumSize

    implicitHeight: labelText.implicitHeight

    Text {
        id: labelText
        text: row.label
        textFormat: Text.PlainText
        color: Theme.mutedText
        font.pixelSize: row.fontSize
    }
    Text {
        objectName: "value"
        anchors.left: labelText.right
        anchors.right: parent.right
        text: row.value
        textFormat: Text.PlainText
        color: Theme.secondaryText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: row.fontSize
    }
}
