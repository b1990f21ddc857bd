pragma Singleton
import QtQuick

// The app-wide look: dark, red as the primary colour, black screens. Values
// that more than one view uses live here; a view keeps its one-off sizes.
QtObject {
    // Colours
    readonly property color primary: "#F44336"
    readonly property color background: "black"
    readonly property color bodyText: Qt.rgba(1, 1, 1, 0.7)
    readonly property color amber: "#FFC107"
    readonly property color grey: "#9E9E9E"
    // The panel under a poster before its picture arrives.
    readonly property color surface: "#212121"
    readonly property color dimText: Qt.rgba(1, 1, 1, 0.54)
    readonly property color faintText: Qt.rgba(1, 1, 1, 0.24)
    readonly property color focusFrame: "white"

    // Shapes
    readonly property real cardRadius: 8
    readonly property real cardFocusScale: 1.1
    readonly property real chipFocusScale: 1.05

    // Type scale (pixel sizes)
    readonly property int captionSize: 10
    readonly property int smallSize: 12
    readonly property int bodySize: 14
    readonly property int titleSize: 16
    readonly property int headingSize: 24

    // Durations (ms)
    readonly property int themeChangeDuration: 200
    readonly property int focusDuration: 200
    readonly property int fadeDuration: 300

    readonly property string fontFamily: "Noto Sans CJK SC"
    readonly property string iconFontFamily: "Material Icons"
}
