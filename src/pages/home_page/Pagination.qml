import QtQuick
import Solvanto.Core
import Solvanto.Home
import Solvanto.Widgets

// Previous page, "page n of m", next page. Built once: a page change only
// updates it, so a pressed button keeps the focus.
Item {
    id: pagination
    objectName: "pagination"

    required property HomePageState homeState

    height: row.height + 80

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spaceL

        // An inactive page button still takes the focus; pressing it does nothing.
        PillButton {
            objectName: "previousPageButton"
            anchors.verticalCenter: parent.verticalCenter
            look: "outlined"
            radius: Theme.radiusM
            horizontalPadding: Theme.spaceXL
            verticalPadding: Theme.tileGap
            text: qsTr("上一页")
            fontSize: Theme.mediumSize
            active: pagination.homeState.currentPage > 1
            onActivated: pagination.homeState.previousPage()
        }
        Text {
            objectName: "pageIndicator"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("第 %1 / %2 页").arg(pagination.homeState.currentPage).arg(pagination.homeState.pageCount)
            color: Theme.mutedText
            font.pixelSize: Theme.largeSize
        }
        PillButton {
            objectName: "nextPageButton"
            anchors.verticalCenter: parent.verticalCenter
            look: "outlined"
            radius: Theme.radiusM
            horizontalPadding: Theme.spaceXL
            verticalPadding: Theme.tileGap
            text: qsTr("下一页")
            fontSize: Theme.mediumSize
            active: pagination.homeState.currentPage < pagination.homeState.pageCount
            onActivated: pagination.homeState.nextPage()
        }
    }
}
