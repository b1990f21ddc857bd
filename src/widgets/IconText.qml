import QtQuick
import Solvanto.Core

// One icon of the Material icon font, named by its ligature
// ("play_arrow", "history", "arrow_back", ...).
Text {
    property string name
    property real size: 24

    text: name
    textFormat: Text.PlainText
    color: Theme.primaryText
    font.family: Theme.iconFontFamily
    font.pixelSize: size
}
