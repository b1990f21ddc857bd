import QtQuick
import Solvanto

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
        spacing: 20

        PageButton {
            objectName: "previousPageButton"
            anchors.verticalCenter: parent.verticalCenter
            label: "上一页"
            active: pagination.homeState.currentPage > 1
            onActivated: pagination.homeState.previousPage()
        }
        Text {
            objectName: "pageIndicator"
            anchors.verticalCenter: parent.verticalCenter
            text: "第 " + pagination.homeState.currentPage + " / " + pagination.homeState.pageCount + " 页"
            color: Theme.grey
            font.pixelSize: 18
        }
        PageButton {
            objectName: "nextPageButton"
            anchors.verticalCenter: parent.verticalCenter
            label: "下一页"
            active: pagination.homeState.currentPage < pagination.homeState.pageCount
            onActivated: pagination.homeState.nextPage()
        }
    }
}
