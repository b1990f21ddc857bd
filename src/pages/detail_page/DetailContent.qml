import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Detail

// The loaded title over its own dimmed poster: the poster and the three buttons
// (play, back, favourite) on the left, the information and the episodes on the right. Every size is a
// fraction of the screen's width or height, so the layout scales with it.
FocusScope {
    id: content

    required property DetailPageState detailState
    readonly property var title: detailState.videoDetail
    readonly property bool hasSources: detailState.sources.count > 0
    readonly property real unitW: width
    readonly property real unitH: height

    signal backRequested()

    Backdrop {
        objectName: "detailBackdrop"
        anchors.fill: parent
        source: content.title.pic ?? ""
        brightness: 0.2
        groundColor: Theme.screenFill
        fadeEdge: Qt.BottomEdge
        fadeColor: Theme.background
        fadeMiddle: Theme.fadeScrim
    }

    // Left column.
    Column {
        id: leftColumn
        objectName: "detailLeftColumn"
        y: content.unitH * 0.08
        width: content.unitW * 0.25
        spacing: content.unitH * 0.02

        DetailPoster {
            anchors.horizontalCenter: parent.horizontalCenter
            width: content.unitW * 0.16
            height: content.unitH * 0.45
            source: content.title.pic ?? ""
        }

        Item { width: 1; height: content.unitH * 0.01 }

        PillButton {
            objectName: "playButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: content.unitW * 0.16
            height: content.unitH * 0.055
            borderRadius: 25
            look: "filled"
            bold: true
            icon: "play_arrow"
            iconSize: height * 0.5
            // "继续播放 · <episode>" once the title has been watched.
            text: content.detailState.playText
            fontSize: height * 0.34
            onTapped: content.detailState.play()
        }

        PillButton {
            objectName: "backButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: content.unitW * 0.16
            height: content.unitH * 0.055
            borderRadius: 25
            look: "outlined"
            icon: "arrow_back"
            iconSize: height * 0.5
            text: qsTr("返回首页")
            fontSize: height * 0.34
            onTapped: content.backRequested()
        }

        PillButton {
            objectName: "favouriteButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: content.unitW * 0.16
            height: content.unitH * 0.055
            borderRadius: 25
            look: "outlined"
            icon: content.detailState.isFavourite ? "favorite" : "favorite_border"
            iconSize: height * 0.5
            text: content.detailState.isFavourite ? qsTr("已收藏") : qsTr("收藏")
            fontSize: height * 0.34
            onTapped: content.detailState.toggleFavourite()
        }
    }

    // Right column.
    Item {
        id: rightColumn
        x: leftColumn.width
        y: content.unitH * 0.08
        width: content.unitW - leftColumn.width
        height: content.unitH * 0.88

        DetailInfo {
            id: info
            width: parent.width
            title: content.title
            unitH: content.unitH
        }

        Column {
            id: episodesHeader
            anchors.top: info.bottom
            anchors.topMargin: content.unitH * 0.03
            width: parent.width
            spacing: content.unitH * 0.012
            visible: content.hasSources

            Text {
                objectName: "episodesHeading"
                text: qsTr("选集列表：")
                textFormat: Text.PlainText
                color: Theme.primaryText
                font.bold: true
                font.pixelSize: content.unitH * 0.022
            }

            // Tabs only to choose between two or more sources.
            Loader {
                objectName: "sourceTabs"
                width: parent.width
                active: content.detailState.sources.count >= 2
                visible: active
                // The linter cannot see this file's ids inside the inline component
                // below unless the file is `pragma ComponentBehavior: Bound`, which on
                // Qt 6.4 stops the Loader from creating it: the id check is off in there.
                // qmllint disable unqualified
                sourceComponent: SourceTabs {
                    detailState: content.detailState
                    tabHeight: content.unitH * 0.045
                    fontSize: content.unitH * 0.016
                }
                // qmllint enable unqualified
            }
        }

        EpisodeGrid {
            objectName: "episodeGrid"
            anchors.top: episodesHeader.bottom
            anchors.topMargin: content.unitH * 0.01
            anchors.bottom: parent.bottom
            width: parent.width
            visible: content.hasSources
            detailState: content.detailState
            unitH: content.unitH
        }
    }
}
