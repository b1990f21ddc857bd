import QtQuick
import Solvanto

// The featured title, large: name, score and facts, synopsis and two buttons.
// Without a hero it is an empty 300 px gap.
Item {
    id: hero
    objectName: "heroInfo"

    required property HomePageState homeState
    readonly property var title: homeState.heroVideo
    // The height of the screen the hero sits on, in logical pixels.
    required property real screenHeight

    // Both buttons open the featured title's detail screen.
    signal opened(string titleId)

    height: homeState.hasHero ? Math.round(screenHeight * 0.7) : 300

    Column {
        visible: hero.homeState.hasHero
        x: 30
        // Centred in the block inside its 80 px top and 40 px bottom margins.
        y: 80 + Math.round((hero.height - 120 - height) / 2)
        width: hero.width - 60

        Text {
            objectName: "heroTitle"
            width: parent.width
            text: hero.title.name ?? qsTr("加载中...")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 60
            font.weight: Font.Black
        }

        Item { width: 1; height: 15 }

        Row {
            spacing: 15

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: score.implicitWidth + 20
                height: score.implicitHeight + 8
                radius: 4
                color: Theme.amber

                Text {
                    id: score
                    objectName: "heroScore"
                    anchors.centerIn: parent
                    text: hero.title.score ?? "8.0"
                    textFormat: Text.PlainText
                    color: "black"
                    font.pixelSize: 16
                    font.bold: true
                }
            }
            Text {
                objectName: "heroFacts"
                anchors.verticalCenter: parent.verticalCenter
                text: hero.title.facts
                textFormat: Text.PlainText
                color: Theme.bodyText
                font.pixelSize: 18
            }
        }

        Item { width: 1; height: 20 }

        Text {
            objectName: "heroSynopsis"
            width: Math.min(600, parent.width)
            text: hero.title.synopsis ?? qsTr("正在获取内容详情...")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            lineHeight: 1.5
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 16
        }

        Item { width: 1; height: 30 }

        Flow {
            width: parent.width
            spacing: 20

            TVFocusable {
                objectName: "heroPlayButton"
                focusScale: 1.1
                onTapped: hero.opened(hero.title.titleId)

                Rectangle {
                    width: playRow.width + 80
                    height: playRow.height + 30
                    radius: 8
                    color: "white"

                    Row {
                        id: playRow
                        anchors.centerIn: parent
                        spacing: 8

                        IconText {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "play_arrow"
                            size: 30
                            color: "black"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("立即播放")
                            color: "black"
                            font.pixelSize: 20
                            font.bold: true
                        }
                    }
                }
            }

            // The detail screen is the title's introduction.
            TVFocusable {
                objectName: "heroDetailButton"
                focusScale: 1.1
                onTapped: hero.opened(hero.title.titleId)

                Rectangle {
                    width: infoRow.width + 60
                    height: infoRow.height + 30
                    radius: 8
                    color: "transparent"
                    border.width: 1
                    border.color: "white"

                    Row {
                        id: infoRow
                        anchors.centerIn: parent
                        spacing: 8

                        IconText {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "info_outline"
                            size: 24
                            color: "white"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("详情介绍")
                            color: "white"
                            font.pixelSize: 20
                        }
                    }
                }
            }
        }
    }
}
