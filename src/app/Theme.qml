pragma Singleton
import QtQuick

// The app-wide look: dark, red as the primary colour, black screens.
QtObject {
    readonly property color primary: "#F44336"
    readonly property color background: "black"
    readonly property color bodyText: Qt.rgba(1, 1, 1, 0.7)
    readonly property color amber: "#FFC107"
    readonly property color grey: "#9E9E9E"
    readonly property int themeChangeDuration: 200
    readonly property string fontFamily: "Noto Sans CJK SC"
    readonly property string iconFontFamily: "Material Icons"
}
