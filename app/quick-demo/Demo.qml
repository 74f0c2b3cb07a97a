import QtQuick
import QtQuick.Controls
import Vitrel

Window {
    id: window
    width: 820
    height: 420
    visible: true
    title: "Vitrel in Qt Quick"
    color: "#C9D6E3"

    readonly property var styles: [VitrelButton.XP_Button, VitrelButton.XP_ToolBarButton,
                                   VitrelButton.Crystal, VitrelButton.IceBlock]
    readonly property var styleNames: ["XP_Button", "XP_ToolBarButton", "Crystal", "IceBlock"]
    // The table's columns: a drawn state (eState), Checked, or disabled.
    readonly property var columns: [{ title: "Normal", state: 0 }, { title: "Hover", state: 3 },
                                    { title: "Pressed", state: 1 }, { title: "Focus", state: 2 },
                                    { title: "Checked", state: 0, checked: true },
                                    { title: "Disabled", state: 0, disabled: true }]

    function log(line) {
        logModel.append({ line: line })
        if (logModel.count > 6) logModel.remove(0)
        demo.log(line)
    }

    Column {
        x: 12
        y: 8
        spacing: 8

        // Every style in every state.
        Grid {
            columns: 7
            spacing: 6
            verticalItemAlignment: Grid.AlignVCenter
            Item { width: 130; height: 16 }
            Repeater {
                model: window.columns
                Text { width: 100; text: modelData.title; horizontalAlignment: Text.AlignHCenter }
            }
            Repeater {
                model: 4 * 7
                Loader {
                    readonly property int row: Math.floor(index / 7)
                    readonly property int column: index % 7 - 1
                    sourceComponent: column < 0 ? styleLabel : sample
                }
            }
        }

        Component {
            id: styleLabel
            Text { width: 130; text: window.styleNames[parent.row]; font.bold: true }
        }
        Component {
            id: sample
            VitrelButton {
                readonly property var look: window.columns[parent.column]
                width: 100
                height: 34
                style: window.styles[parent.row]
                text: look.title
                checked: look.checked === true
                enabled: look.disabled !== true
                // A sample shows one state and takes no input.
                acceptedButtons: Qt.NoButton
                hoverEnabled: false
                activeFocusOnTab: false
                property bool drawn: false
                onMouseLeft: if (!drawn) { drawn = true; demo.draw(this, look.state) }
            }
        }

        // Live buttons: hover and press them.
        Row {
            spacing: 8
            Repeater {
                model: 4
                VitrelButton {
                    width: 150
                    height: 40
                    style: window.styles[index]
                    text: "&" + window.styleNames[index]
                    onClicked: window.log(window.styleNames[index] + " clicked")
                    onMouseEntered: window.log(window.styleNames[index] + " entered")
                    onMouseLeft: window.log(window.styleNames[index] + " left")
                }
            }
        }

        // A checkable group: one checked at a time.
        Row {
            id: group
            spacing: 8
            property int current: 0
            Repeater {
                model: ["Left", "Centre", "Right"]
                VitrelButton {
                    width: 90
                    height: 32
                    style: VitrelButton.Crystal
                    text: modelData
                    checkable: true
                    checked: group.current === index
                    onClicked: { group.current = index; checked = Qt.binding(() => group.current === index) }
                    onToggled: window.log(modelData + (checked ? " checked" : " unchecked"))
                }
            }
            VitrelButton {
                id: opener
                width: 140
                height: 32
                style: VitrelButton.IceBlock
                text: "Open a &popup"
                onClicked: popup.open()
            }
        }

        // A Flickable of buttons: a press that turns into a flick is canceled.
        Flickable {
            width: 600
            height: 48
            contentWidth: flickRow.width
            clip: true
            Row {
                id: flickRow
                spacing: 6
                Repeater {
                    model: 12
                    VitrelButton {
                        width: 90
                        height: 40
                        style: index % 4
                        text: "Item " + (index + 1)
                        onClicked: window.log(text + " clicked")
                        onCanceled: window.log(text + " canceled")
                    }
                }
            }
        }

        // The log of signals.
        ListView {
            width: 600
            height: 100
            model: ListModel { id: logModel }
            delegate: Text { text: line; font.family: "monospace" }
        }
    }

    // A popup over a button: the button under it ends its hover.
    Popup {
        id: popup
        x: opener.mapToItem(window.contentItem, 0, 0).x - 20
        y: opener.mapToItem(window.contentItem, 0, 0).y - 10
        width: 200
        height: 60
        background: Rectangle { color: "#FFFFE0"; border.color: "#888" }
        VitrelButton {
            anchors.centerIn: parent
            width: 120
            height: 32
            style: VitrelButton.XP_Button
            text: "Close"
            onClicked: popup.close()
        }
    }
}
