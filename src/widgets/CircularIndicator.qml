import QtQuick
import Solvanto.Core

// The app's busy indicator where a screen waits for its own data: a red
// turning ring.
SpinningRingIndicator {
    size: 36
    lineWidth: 4
    duration: 1000
}
