import QtQuick
import Solvanto.Core
import Solvanto.Widgets
import Solvanto.Home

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
    // The featured title's name, the largest type of the interface.
    readonly property int nameSize: 60

    Column {
        visible: hero.homeState.hasHero
        x: Theme.spaceXL
        // Centred in the block inside its 80 px top and 40 px bottom margins.
        y: 80 + Math.round((hero.height - 120 - height) / 2)
        width: hero.width - 2 * Theme.spaceXL

        Text {
            objectName: "heroTitle"
            width: parent.width
            text: hero.title.name ?? qsTr("加载中...")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.primaryText
            font.pixelSize: hero.nameSize
            font.weight: Font.Black
        }

        Item { width: 1; height: Theme.spaceM }

        Row {
            spacing: Theme.spaceM

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: score.implicitWidth + 2 * Theme.spaceS
                height: score.implicitHeight + 8
                radius: Theme.radiusS
                color: Theme.notice

                Text {
                    id: score
                    objectName: "heroScore"
                    anchors.centerIn: parent
                    text: hero.title.score ?? "8.0"
                    textFormat: Text.PlainText
                    color: Theme.inverseText
                    font.pixelSize: Theme.mediumSize
                    font.bold: true
                }
            }
            Text {
                objectName: "heroFacts"
                anchors.verticalCenter: parent.verticalCenter
                text: hero.title.facts
                textFormat: Text.PlainText
                color: Theme.bodyText
                font.pixelSize: Theme.largeSize
            }
        }

        Item { width: 1; height: Theme.spaceL }

        Text {
            objectName: "heroSynopsis"
            width: Math.min(600, parent.width)
            text: hero.title.synopsis ?? qsTr("正在获取内容详情...")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            lineHeight: 1.5
            color: Theme.bodyText
            font.pixelSize: Theme.mediumSize
        }

        Item { width: 1; height: Theme.spaceXL }

        Flow {
            width: parent.width
            spacing: Theme.spaceL

            PillButton {
                objectName: "heroPlayButton"
                look: "light"
                radius: Theme.radiusM
                horizontalPadding: Theme.spaceXXL
                verticalPadding: Theme.spaceM
                icon: "play_arrow"
                iconSize: 30
                text: qsTr("立即播放")
                fontSize: Theme.titleSize
                bold: true
                onTapped: hero.opened(hero.title.titleId)
            }

            // The detail screen is the title's introduction.
            PillButton {
                objectName: "heroDetailButton"
                look: "outlined"
                // A white outline over the backdrop, nothing inside.
                fillColor: "transparent"
                borderColor: Theme.primaryText
                radius: Theme.radiusM
                horizontalPadding: Theme.spaceXL
                verticalPadding: Theme.spaceM
                icon: "info_outline"
                text: qsTr("详情介绍")
                fontSize: Theme.titleSize
                onTapped: hero.opened(hero.title.titleId)
            }
        }
    }
}
