pragma ComponentBehavior: Bound

import QtQuick
import Solvanto.Core
import Solvanto.Widgets

// The title's information: name, the tag and facts row, director, actors and
// the synopsis. Missing values show their fallbacks; present ones, even
// empty, show as they are.
Column {
    id: info

    property var title: ({})
    property real unitH: 1080
    // The tag's faint red ground, a badge of this screen alone.
    readonly property color tagFill: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.15)

    spacing: unitH * 0.018

    Text {
        objectName: "detailTitle"
        width: parent.width
        text: info.title.name ?? ""
        textFormat: Text.PlainText
        color: Theme.primaryText
        font.bold: true
        font.pixelSize: info.unitH * 0.045
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Row {
        objectName: "detailInfoRow"
        spacing: info.unitH * 0.015

        Rectangle {
            objectName: "detailTagBadge"
            anchors.verticalCenter: parent.verticalCenter
            width: tagText.width + 16
            height: tagText.implicitHeight + 6
            radius: Theme.radiusS
            color: info.tagFill
            border.width: 1
            border.color: Theme.accent

            Text {
                id: tagText
                objectName: "detailTag"
                anchors.centerIn: parent
                // A long remark is cut with "…": the badge takes at most a
                // third of the column and the facts beside it keep their place.
                width: Math.min(implicitWidth, info.width / 3)
                text: info.title.remarks ?? qsTr("高清")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.accent
                font.bold: true
                font.pixelSize: info.unitH * 0.016
            }
        }

        Repeater {
            model: [info.title.year ?? "", info.title.area ?? "", info.title.typeName ?? ""]

            Text {
                required property string modelData
                anchors.verticalCenter: parent.verticalCenter
                text: modelData
                textFormat: Text.PlainText
                color: Theme.secondaryText
                font.pixelSize: info.unitH * 0.018
            }
        }

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            IconText {
                anchors.verticalCenter: parent.verticalCenter
                name: "star"
                size: info.unitH * 0.022
                color: Theme.notice
            }
            Text {
                objectName: "detailScore"
                anchors.verticalCenter: parent.verticalCenter
                text: info.title.score ?? "0.0"
                textFormat: Text.PlainText
                color: Theme.notice
                font.bold: true
                font.pixelSize: info.unitH * 0.018
            }
        }
    }

    DetailRow {
        objectName: "directorRow"
        width: parent.width
        label: qsTr("导演：")
        value: info.title.director ?? qsTr("未知")
        fontSize: info.unitH * 0.018
    }

    DetailRow {
        objectName: "actorRow"
        width: parent.width
        label: qsTr("主演：")
        value: info.title.actors ?? qsTr("未知")
        fontSize: info.unitH * 0.018
    }

    Column {
        width: parent.width
        spacing: info.unitH * 0.01

        Text {
            text: qsTr("剧情介绍：")
            textFormat: Text.PlainText
            color: Theme.primaryText
            font.bold: true
            font.pixelSize: info.unitH * 0.022
        }
        Text {
            objectName: "detailSynopsis"
            width: parent.width
            text: info.title.synopsis ?? qsTr("暂无介绍")
            textFormat: Text.PlainText
            color: Theme.secondaryText
            font.pixelSize: info.unitH * 0.016
            lineHeight: 1.4
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
