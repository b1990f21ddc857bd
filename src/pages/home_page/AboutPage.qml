import QtQuick
import Solvanto.Core

// The "关于" section: logo, site name, version, the site's address when there
// is one, and a copyright line. Nothing here takes the focus. Texts from the
// server stay on one line within the page, cut with "…" when longer.
Rectangle {
    id: about
    objectName: "aboutPage"

    property var siteConfig: ({})
    readonly property string site: RecordText.field(siteConfig, "site")

    // The widest a line of text may be.
    readonly property real lineWidth: Math.max(0, width - 160)
    // The logo's stand-in letter and the site's name are the page's own large type.
    readonly property int letterSize: 80
    readonly property int nameSize: 36

    color: Theme.background

    Column {
        anchors.centerIn: parent

        Image {
            id: logo
            anchors.horizontalCenter: parent.horizontalCenter
            width: 400
            height: status === Image.Ready ? Math.round(width * sourceSize.height / Math.max(1, sourceSize.width)) : 0
            visible: status === Image.Ready
            source: "qrc:/Solvanto/Core/assets/images/logo.png"
            fillMode: Image.PreserveAspectFit
        }
        Rectangle {
            objectName: "aboutLogoFallback"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: logo.status === Image.Error
            width: 120
            height: visible ? 120 : 0
            radius: 2 * Theme.radiusL
            color: Theme.accent

            Text {
                anchors.centerIn: parent
                text: "M"
                color: Theme.primaryText
                font.pixelSize: about.letterSize
                font.bold: true
            }
        }

        Item { width: 1; height: Theme.spaceXXL }
        Text {
            objectName: "aboutName"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, about.lineWidth)
            text: RecordText.field(about.siteConfig, "name")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.primaryText
            font.pixelSize: about.nameSize
            font.bold: true
        }

        Item { width: 1; height: Theme.spaceS }
        Text {
            objectName: "aboutVersion"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, about.lineWidth)
            text: qsTr("版本号：v%1").arg(RecordText.field(about.siteConfig, "version"))
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.mutedText
            font.pixelSize: Theme.largeSize
        }

        Item { width: 1; height: Theme.spaceXXL }
        Rectangle {
            objectName: "aboutSiteBox"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: about.site !== ""
            width: siteColumn.width + 2 * Theme.spaceXL
            height: siteColumn.height + 2 * Theme.spaceM
            radius: Theme.radiusL
            color: Theme.fillSubtle
            border.width: 1
            border.color: Theme.borderFaint

            Column {
                id: siteColumn
                anchors.centerIn: parent
                spacing: Theme.spaceXS

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("官方网址")
                    color: Theme.mutedText
                    font.pixelSize: Theme.bodySize
                }
                Text {
                    objectName: "aboutSite"
                    anchors.horizontalCenter: parent.horizontalCenter
                    // Inside the box, whose sides add 60.
                    width: Math.min(implicitWidth, about.lineWidth - 2 * Theme.spaceXL)
                    text: about.site
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.accent
                    font.pixelSize: Theme.headingSize
                    font.bold: true
                }
            }
        }
        Text { objectName: "aboutAddressInUse"; anchors.horizontalCenter: parent.horizontalCenter; width: Math.min(implicitWidth, about.lineWidth); elide: Text.ElideRight; maximumLineCount: 1; topPadding: 16; text: qsTr("连接地址：%1").arg(CatalogueAddress.inUse); textFormat: Text.PlainText; color: Theme.bodyText; font.pixelSize: Theme.largeSize }

        Item { width: 1; height: 2 * Theme.spaceXL }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("© Solvanto. 保留所有权利。")
            color: Theme.faintText
            font.pixelSize: Theme.smallSize
        }
    }
}
