import QtQuick

// The soft shadow of a rounded box (its parent), reaching 30 px past it. A small
// blurred picture is stretched around the edges, so nothing is painted at run
// time: a Canvas shadow cost hundreds of milliseconds on the interface thread
// at every new size.
BorderImage {
    // "panel": black at 50 %, blur 15, corner radius 15;
    // "poster": black at 60 %, 8 px down, blur 20, corner radius 10.
    property string look: "panel"

    x: -30
    y: -30
    width: (parent ? parent.width : 0) + 60
    height: (parent ? parent.height : 0) + 60
    source: look === "poster" ? "qrc:/Solvanto/Core/assets/images/poster_shadow.png"
                              : "qrc:/Solvanto/Core/assets/images/panel_shadow.png"
    border { left: 48; top: 48; right: 48; bottom: 48 }
    // A box smaller than the corners still gets a whole shadow.
    horizontalTileMode: BorderImage.Stretch
    verticalTileMode: BorderImage.Stretch
}
