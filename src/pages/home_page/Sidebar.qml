pragma ComponentBehavior: Bound
import QtQuick
import Solvanto.Core
import Solvanto.Home

// The fixed column of sections: logo, version label and one entry per section.
Rectangle {
    id: sidebar
    objectName: "sidebar"

    required property HomePageState homeState
    // The arrows stay inside while there is a tile in their direction.
    readonly property bool tvFocusGroup: true

    signal sectionActivated(int index, int sectionId)

    // Into the sidebar from the content, the focus lands on the selected
    // section's entry rather than on the entry nearest the way in.
    function tvFocusEntry() {
        return list.itemAtIndex(sidebar.homeState.selectedIndex)
    }

    color: Theme.sideFill

    Column {
        id: logoBlock
        x: Theme.spaceXS
        y: Theme.spaceXL
        width: sidebar.width - 2 * Theme.spaceXS
        spacing: 0

        Image {
            id: logo
            objectName: "sidebarLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 110
            height: status === Image.Ready ? Math.round(width * sourceSize.height / Math.max(1, sourceSize.width)) : 0
            visible: status === Image.Ready
            source: "qrc:/Solvanto/Core/assets/images/logo.png"
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "sidebarLogoFallback"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: logo.status === Image.Error
            text: "M"
            color: Theme.accent
            font.pixelSize: Theme.headingSize
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "v1.9 - New Layout"
            color: Theme.notice
            font.pixelSize: Theme.captionSize
            font.bold: true
        }
    }

    ListView {
        id: list
        objectName: "sectionList"
        y: logoBlock.y + logoBlock.height + Theme.spaceXL
        width: sidebar.width
        height: sidebar.height - y
        // A focused entry grows past the list's edges.
        clip: false
        keyNavigationEnabled: false
        // No current item: it would take the focus from the tile that has it.
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 2000
        model: sidebar.homeState.sections

        delegate: SectionEntry {
            required property int index
            required property int sectionId

            width: list.width
            objectName: "section_" + name
            selected: index === sidebar.homeState.selectedIndex
            onActivated: sidebar.sectionActivated(index, sectionId)
        }
    }
}
