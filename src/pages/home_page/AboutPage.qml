import QtQuick
import Solvanto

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

    color: "black"

    Column {
        anchors.centerIn: parent

        Image {
            id: logo
            anchors.horizontalCenter: parent.horizontalCenter
            width: 400
            height: status === Image.Ready ? Math.round(width * sourceSize.height / Math.max(1, sourceSize.width)) : 0
            visible: status === Image.Ready
            source: "qrc:/Solvanto/assets/images/logo.png"
            fillMode: Image.PreserveAspectFit
        }
        Rectangle {
            objectName: "aboutLogoFallback"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: logo.status === Image.Error
            width: 120
            height: visible ? 120 : 0
            radius: 20
            color: Theme.primary

            Text {
                anchors.centerIn: parent
                text: "M"
                color: "white"
                font.pixelSize: 80
                font.bold: true
            }
        }

        Item { width: 1; height: 40 }
        Text {
            objectName: "aboutName"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, about.lineWidth)
            text: RecordText.field(about.siteConfig, "name")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.pixelSize: 36
            font.bold: true
        }

        Item { width: 1; height: 10 }
        Text {
            objectName: "aboutVersion"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, about.lineWidth)
            text: qsTr("版本号：v%1").arg(RecordText.field(about.siteConfig, "version"))
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.grey
            font.pixelSize: 18
        }

        Item { width: 1; height: 40 }
        Rectangle {
            objectName: "aboutSiteBox"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: about.site !== ""
            width: siteColumn.width + 60
            height: siteColumn.height + 30
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.05)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.1)

            Column {
                id: siteColumn
                anchors.centerIn: parent
                spacing: 5

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("官方网址")
                    color: Theme.grey
                    font.pixelSize: 14
                }
                Text {
                    objectName: "aboutSite"
                    anchors.horizontalCenter: parent.horizontalCenter
                    // Inside the box, whose sides add 60.
                    width: Math.min(implicitWidth, about.lineWidth - 60)
                    text: about.site
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.primary
                    font.pixelSize: 24
                    font.bold: true
                }
            }
        }
        Text { objectName: "aboutAddressInUse"; anchors.horizontalCenter: parent.horizontalCenter; width: Math.min(implicitWidth, about.lineWidth); elide: Text.ElideRight; maximumLineCount: 1; topPadding: 16; text: qsTr("连接地址：%1").arg(CatalogueAddress.inUse); textFormat: Text.PlainText; color: Theme.bodyText; font.pixelSize: 18 }

        Item { width: 1; height: 60 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("© Solvanto. 保留所有权利。")
            color: Qt.rgba(1, 1, 1, 0.24)
            font.pixelSize: 12
        }
    }
}
