import QtQuick
import QtTest
import Vitrel

// The signals of each way of clicking, in each style, in the order a
// Controls button gives them.
Item {
    id: root
    width: 300
    height: 200

    property var log: []

    Component {
        id: buttonComponent
        VitrelButton {
            x: 20; y: 20; width: 120; height: 40
            // The poll's ticks that find the pointer away: the first after
            // creation and the first after the focus comes. Each ends a
            // press's look, as the control's rules say.
            property int leaves: 0
            onMouseLeft: leaves++
            onPressed: root.log.push("pressed")
            onReleased: root.log.push("released")
            onToggled: root.log.push("toggled")
            onClicked: root.log.push("clicked")
            onCanceled: root.log.push("canceled")
            onDoubleClicked: root.log.push("doubleClicked")
        }
    }

    TestCase {
        name: "SignalOrder"
        when: windowShown

        // The pointer away and past the button's first tick, so that no tick
        // falls inside the input; then a fresh log.
        function record(button) {
            pointer.moveTo(root, root.width - 1, root.height - 1)
            tryVerify(() => button.leaves > 0)
            root.log = []
        }
        // The focus, and the tick it starts.
        function giveFocus(button) {
            const before = button.leaves
            button.forceActiveFocus()
            tryVerify(() => button.leaves > before)
            root.log = []
        }

        function test_order_data() {
            const rows = []
            const inputs = ["mouse", "enter", "click()"]
            for (const style of [VitrelButton.XP_Button, VitrelButton.XP_ToolBarButton, VitrelButton.Crystal,
                                 VitrelButton.IceBlock]) {
                for (const input of inputs) {
                    rows.push({ tag: input + " style " + style, style: style, input: input, checkable: false,
                                order: ["pressed", "released", "clicked"] })
                    rows.push({ tag: input + " checkable style " + style, style: style, input: input, checkable: true,
                                order: ["pressed", "released", "toggled", "clicked"] })
                }
            }
            rows.push({ tag: "double click", style: VitrelButton.Crystal, input: "double", checkable: false,
                        order: ["pressed", "released", "clicked", "pressed", "doubleClicked", "released", "clicked"] })
            rows.push({ tag: "right button", style: VitrelButton.XP_Button, input: "right", checkable: false,
                        order: ["pressed", "released", "clicked"] })
            return rows
        }

        function test_order(data) {
            const button = createTemporaryObject(buttonComponent, root, { style: data.style, checkable: data.checkable })
            verify(button)
            record(button)
            const wasChecked = button.checked
            if (data.input === "mouse") {
                mousePress(button, 60, 20)
                verify(button.pressed && button.down)
                mouseRelease(button, 60, 20)
            } else if (data.input === "right") {
                mouseClick(button, 60, 20, Qt.RightButton)
            } else if (data.input === "double") {
                mouseDoubleClickSequence(button, 60, 20)
            } else if (data.input === "enter") {
                giveFocus(button)
                keyPress(Qt.Key_Return)
                verify(button.pressed)
                keyRelease(Qt.Key_Return)
            } else {
                button.click()
            }
            compare(root.log, data.order)
            verify(!button.pressed && !button.down)
            compare(button.checked, data.checkable ? !wasChecked : wasChecked)
        }

        function test_keysOtherThanEnterGoToTheParent() {
            const button = createTemporaryObject(buttonComponent, root)
            record(button)
            giveFocus(button)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_A)
            compare(root.log, [])
            keyClick(Qt.Key_Enter)
            compare(root.log, ["pressed", "released", "clicked"])
        }

        function test_altAndTheMnemonicClick() {
            const button = createTemporaryObject(buttonComponent, root, { text: "&Save" })
            record(button)
            keyClick(Qt.Key_S, Qt.AltModifier)
            compare(root.log, ["pressed", "released", "clicked"])
            button.text = "Sa&ve"
            root.log = []
            keyClick(Qt.Key_S, Qt.AltModifier)
            compare(root.log, [])
            keyClick(Qt.Key_V, Qt.AltModifier)
            compare(root.log, ["pressed", "released", "clicked"])
            button.caption = "Plain & simple"  // printed as it is: no mnemonic
            root.log = []
            keyClick(Qt.Key_V, Qt.AltModifier)
            compare(root.log, [])
        }

        function test_acceptedButtons() {
            const button = createTemporaryObject(buttonComponent, root, { acceptedButtons: Qt.LeftButton })
            record(button)
            mouseClick(button, 60, 20, Qt.RightButton)
            compare(root.log, [])
            mouseClick(button, 60, 20, Qt.LeftButton)
            compare(root.log, ["pressed", "released", "clicked"])
        }

        function test_toggle() {
            const button = createTemporaryObject(buttonComponent, root)
            record(button)
            button.toggle()
            verify(button.checked)
            compare(root.log, ["toggled"])
        }
    }
}
