import QtQuick
import Solvanto.Core
import Solvanto.Platform
import Solvanto.Player

// The side panel's option tiles, under the episodes: speed, audio track (with
// two tracks or more), subtitles (with one or more), picture shape, skipping
// the opening and ending. The focused tile's name shows above them.
Column {
    id: row

    required property PlayerOptions options
    // The tile whose list is open, or was last.
    property Item opener: speedTile
    readonly property Item focusedTile: speedTile.activeFocus ? speedTile
            : audioTile.activeFocus ? audioTile
            : subtitleTile.activeFocus ? subtitleTile
            : pictureTile.activeFocus ? pictureTile
            : skipTile.activeFocus ? skipTile : null

    function openFrom(tile: Item, list: int) {
        row.opener = tile
        row.options.open(list)
    }

    spacing: Theme.spaceXS

    Text {
        objectName: "optionCaption"
        x: Theme.spaceXS
        text: row.focusedTile ? (row.focusedTile as OptionTile).caption : qsTr("播放设置")
        textFormat: Text.PlainText
        color: row.focusedTile ? Theme.primaryText : Theme.dimText
        font.pixelSize: Theme.bodySize
    }

    Row {
        spacing: 2

        OptionTile {
            id: speedTile
            objectName: "speedTile"
            icon: "speed"
            caption: qsTr("倍速") + (row.options.speedText !== "" ? " " + row.options.speedText : "")
            changed: row.options.speedText !== ""
            onTapped: row.openFrom(speedTile, PlayerOptions.SpeedList)
        }
        OptionTile {
            id: audioTile
            objectName: "audioTile"
            visible: row.options.hasAudioChoice
            icon: "audiotrack"
            caption: qsTr("音轨")
            onTapped: row.openFrom(audioTile, PlayerOptions.AudioList)
        }
        OptionTile {
            id: subtitleTile
            objectName: "subtitleTile"
            visible: row.options.hasSubtitleChoice
            icon: "subtitles"
            caption: qsTr("字幕")
            onTapped: row.openFrom(subtitleTile, PlayerOptions.SubtitleList)
        }
        OptionTile {
            id: pictureTile
            objectName: "pictureTile"
            icon: "aspect_ratio"
            caption: qsTr("画面")
            changed: row.options.pictureShape !== VideoPlayer.OriginalShape
            onTapped: row.openFrom(pictureTile, PlayerOptions.PictureList)
        }
        OptionTile {
            id: skipTile
            objectName: "skipTile"
            icon: "skip_next"
            caption: qsTr("跳过片头/片尾")
            changed: row.options.skipOn
            onTapped: row.openFrom(skipTile, PlayerOptions.SkipList)
        }
    }
}
