import QtQuick
import Solvanto.Core
import Solvanto.Platform
import Solvanto.Widgets

// One of each kind of element the player screen draws on its first frames,
// drawn the way it draws them: the side panel's logo, unclipped; inside the
// player area's clip, the picture, the progress bar's rounded cut and the
// progress panel's shadow, both shown and as the controls fade. A software
// renderer compiles a program for every new combination of shader, clip,
// opacity and texture kind, tens of milliseconds each, and would otherwise do
// it between OK and the first picture. The screen that comes before the player
// places this under its opaque background, where nothing of it shows. The rest
// appears with the picture's player, after that screen's own first frames, and
// all of it is hidden once the picture has been drawn, never to show again.
Item {
    width: 40
    height: 40
    visible: !picture.finished

    Image {
        visible: picture.running
        width: 20
        height: 10
        fillMode: Image.PreserveAspectFit
        source: "qrc:/Solvanto/Core/assets/images/logo.png"
    }

    Item {
        y: 10
        width: 40
        height: 30
        clip: true

        PlayerWarmup {
            id: picture
            objectName: "playerWarmup"
            // Neither side a power of two, as no real picture's is.
            width: 18
            height: 10
        }

        RoundedPanel {
            visible: picture.running
            x: 20
            width: 17
            height: 11
            color: Theme.background

            Rectangle {
                width: 5
                height: 5
            }
        }

        // The progress panel's shadow as the controls fade, then fully shown.
        Item {
            visible: picture.running

            Repeater {
                model: [0.5, 1]

                Item {
                    required property real modelData
                    required property int index

                    x: 10 + 15 * index
                    y: 15
                    width: 5
                    height: 5
                    opacity: modelData

                    SoftShadow {}
                }
            }
        }
    }
}
