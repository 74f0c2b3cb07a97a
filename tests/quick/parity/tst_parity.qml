import QtQuick
import QtQuick.Controls
import QtTest
import Vitrel

// VitrelButton where a Controls Button was: each row runs on a Controls
// Button and on a VitrelButton under each of its rules in the same window.
// Under PushButtonRules the item must give what the Button gives, signal
// for signal; under ControlRules what the control's own rules give, as
// the README's "Coming from Qt Quick Controls' Button" table says.
Item {
    id: root
    width: 400
    height: 300

    // Each signal a program hears, and each edge of `pressed`.
    property var log: []

    Component {
        id: controlsButton
        Button {
            x: 20; y: 20; width: 120; height: 40; text: "Button"
            onPressed: root.log.push("pressed")
            onReleased: root.log.push("released")
            onClicked: root.log.push("clicked")
            onCanceled: root.log.push("canceled")
            onToggled: root.log.push("toggled")
            onPressAndHold: root.log.push("pressAndHold")
            onDoubleClicked: root.log.push("doubleClicked")
            onPressedChanged: root.log.push(pressed ? "down" : "up")
        }
    }
    Component {
        id: vitrelButton
        VitrelButton {
            x: 20; y: 20; width: 120; height: 40; text: "Vitrel"
            property int leaves: 0
            onMouseLeft: leaves++
            onPressed: root.log.push("pressed")
            onReleased: root.log.push("released")
            onClicked: root.log.push("clicked")
            onCanceled: root.log.push("canceled")
            onToggled: root.log.push("toggled")
            onPressAndHold: root.log.push("pressAndHold")
            onDoubleClicked: root.log.push("doubleClicked")
            onPressedChanged: root.log.push(pressed ? "down" : "up")
        }
    }

    // A repeat is a click within the press: however many the timer gave,
    // they count once, so that runs of different lengths compare.
    function withoutRepeats(log) {
        const out = []
        for (let i = 0; i < log.length; i++) {
            if (log[i] === "released" && log[i + 1] === "clicked" && log[i + 2] === "pressed") {
                if (out[out.length - 1] !== "repeats") out.push("repeats")
                i += 2
                continue
            }
            out.push(log[i])
        }
        return out
    }

    Flickable {
        id: flickable
        x: 200; y: 100; width: 150; height: 150
        contentHeight: 600
    }

    TestCase {
        name: "Parity"
        when: windowShown

        function initTestCase() {
            if (Qt.platform.pluginName !== "offscreen") skip("the parity table runs offscreen, where the pointer is the test's")
        }

        function make(subject, props, parent) {
            const component = subject === "button" ? controlsButton : vitrelButton
            const all = Object.assign({}, props)
            if (subject !== "button")
                all.rules = subject === "push" ? VitrelButton.PushButtonRules : VitrelButton.ControlRules
            const button = createTemporaryObject(component, parent || root, all)
            verify(button)
            // Away from the pointer; the control's poll past its first tick,
            // so that none falls inside the input.
            pointer.moveTo(root, root.width - 1, root.height - 1)
            if (subject === "control") tryVerify(() => button.leaves > 0)
            return button
        }

        function giveFocus(subject, button) {
            const before = subject === "control" ? button.leaves : 0
            button.forceActiveFocus(Qt.TabFocusReason)
            verify(button.activeFocus)
            if (subject === "control") tryVerify(() => button.leaves > before)
        }

        function drive(subject, button, input) {
            switch (input) {
            case "click":
                pointer.moveTo(button, 60, 20)
                mouseClick(button, 60, 20)
                break
            case "right":
            case "middle": {
                const which = input === "right" ? Qt.RightButton : Qt.MiddleButton
                pointer.moveTo(button, 60, 20)
                mouseClick(button, 60, 20, which)
                break
            }
            case "space":
            case "enter":
            case "space escape": {
                const key = input === "enter" ? Qt.Key_Return : Qt.Key_Space
                giveFocus(subject, button)
                root.log = []
                keyPress(key)
                if (input === "space escape") keyClick(Qt.Key_Escape)
                keyRelease(key)
                break
            }
            case "mouse escape":
                giveFocus(subject, button)
                pointer.moveTo(button, 60, 20)
                root.log = []
                mousePress(button, 60, 20)
                keyClick(Qt.Key_Escape)
                mouseRelease(button, 60, 20)
                break
            case "drag off, release outside":
                pointer.moveTo(button, 60, 20)
                mousePress(button, 60, 20)
                pointer.moveTo(button, 200, 20)
                tryVerify(() => !button.pressed)
                mouseRelease(button, 200, 20)
                break
            case "drag off and on":
                pointer.moveTo(button, 60, 20)
                mousePress(button, 60, 20)
                pointer.moveTo(button, 200, 20)
                tryVerify(() => !button.pressed)
                pointer.moveTo(button, 60, 20)
                if (subject !== "control") verify(button.pressed)
                mouseRelease(button, 60, 20)
                break
            case "double":
                pointer.moveTo(button, 60, 20)
                mouseDoubleClickSequence(button, 60, 20)
                break
            case "hold":
                pointer.moveTo(button, 60, 20)
                mousePress(button, 60, 20)
                tryVerify(() => root.log.includes("pressAndHold"), Qt.styleHints.mousePressAndHoldInterval + 2000)
                mouseRelease(button, 60, 20)
                break
            case "held":
                pointer.moveTo(button, 60, 20)
                mousePress(button, 60, 20)
                if (subject === "control") {
                    wait(200)  // a repeat would have come several times over
                } else {
                    tryVerify(() => root.log.filter(name => name === "clicked").length >= 3)
                }
                mouseRelease(button, 60, 20)
                break
            }
        }

        function test_row_data() {
            const click = ["down", "pressed", "up", "released", "clicked"]
            const toggle = ["down", "pressed", "up", "released", "toggled", "clicked"]
            const none = []
            const rows = [
                { tag: "plain click", input: "click", props: {}, control: click },
                { tag: "Space", input: "space", props: {}, control: none },
                { tag: "Enter", input: "enter", props: {}, control: ["down", "pressed", "up", "released", "clicked"] },
                { tag: "Escape during a Space press", input: "space escape", props: {}, control: none },
                { tag: "Escape during a mouse press", input: "mouse escape", props: {}, control: click },
                { tag: "drag off, release outside", input: "drag off, release outside", props: {},
                  control: ["down", "pressed", "up", "released", "down", "pressed", "up", "released", "clicked"] },
                { tag: "drag off and back on", input: "drag off and on", props: {},
                  control: ["down", "pressed", "up", "released", "down", "pressed", "up", "released", "clicked"] },
                // The program listens for double clicks: a Button gives one
                // in place of the second click.
                { tag: "double click", input: "double", props: {},
                  control: ["down", "pressed", "up", "released", "clicked", "down", "pressed", "doubleClicked", "up",
                            "released", "clicked"] },
                { tag: "press and hold", input: "hold", props: {},
                  control: ["down", "pressed", "pressAndHold", "up", "released", "clicked"] },
                { tag: "right button", input: "right", props: { checkable: true }, control: toggle },
                { tag: "middle button", input: "middle", props: { checkable: true }, control: toggle },
                { tag: "checkable toggle", input: "click", props: { checkable: true }, control: toggle },
                { tag: "autoRepeat over a held press", input: "held",
                  props: { autoRepeat: true, autoRepeatDelay: 40, autoRepeatInterval: 20 }, control: click },
            ]
            return rows
        }

        function test_row(data) {
            const results = {}
            for (const subject of ["button", "push", "control"]) {
                const button = make(subject, data.props)
                root.log = []
                drive(subject, button, data.input)
                results[subject] = { log: withoutRepeats(root.log), pressed: button.pressed, checked: button.checked }
                button.destroy()
                wait(0)
            }
            compare(results.push.log, results.button.log, "PushButtonRules as the Button")
            compare(results.push.pressed, results.button.pressed)
            compare(results.push.checked, results.button.checked)
            compare(results.control.log, data.control, "ControlRules as the control")
            verify(!results.control.pressed)
        }

        // hovered as the pointer comes and goes, at each step.
        function test_hover() {
            const seen = {}
            for (const subject of ["button", "push", "control"]) {
                // A Button's hover follows the platform's hint, off
                // offscreen; the item's is on.
                const button = make(subject, { hoverEnabled: true })
                const steps = []
                for (const [x, y] of [[60, 20], [61, 21], [200, 20], [60, 20], [-10, -10]]) {
                    pointer.moveTo(button, x, y)
                    wait(subject === "control" ? 150 : 0)  // the control's poll finds a leave
                    steps.push(button.hovered)
                }
                seen[subject] = steps
            }
            compare(seen.button, [true, true, false, true, false])
            compare(seen.push, seen.button)
            compare(seen.control, seen.button)
        }

        // A Flickable that starts to flick takes the press: no click.
        function test_flickTakesThePress() {
            const logs = {}
            for (const subject of ["button", "push", "control"]) {
                const button = make(subject, {}, flickable.contentItem)
                pointer.moveTo(button, 60, 20)
                root.log = []
                mousePress(button, 60, 20)
                for (let y = 14; y >= -20; y -= 6) pointer.moveTo(button, 60, y)
                verify(flickable.dragging, subject)
                mouseRelease(button, 60, -20)
                flickable.cancelFlick()
                logs[subject] = root.log
                verify(!button.pressed)
                flickable.contentY = 0
                button.destroy()
                wait(0)
            }
            compare(logs.button, ["down", "pressed", "up", "canceled"])
            compare(logs.push, logs.button)
            compare(logs.control, logs.button)
        }
    }

    // The looks a user sees: a keyboard focus and a checked toggle show in
    // every style under PushButtonRules, as on a Controls Button; under
    // ControlRules the frames stay the control's.
    TestCase {
        name: "Looks"
        when: windowShown

        // The look follows at the event loop's next turn; a grab renders
        // what is there.
        function settle() {
            wait(20)
        }

        function changes(button, change) {
            settle()
            const before = grabImage(button)
            change(button)
            settle()
            return !grabImage(button).equals(before)
        }

        function test_look_data() {
            const rows = []
            const styles = [["XP_Button", VitrelButton.XP_Button], ["XP_ToolBarButton", VitrelButton.XP_ToolBarButton],
                            ["Crystal", VitrelButton.Crystal], ["IceBlock", VitrelButton.IceBlock]]
            // The control draws checked as rest in XP_Button, and the
            // rounded styles draw it in ColorButtonDown, here the same as
            // ColorButtonUp; its focus shows only in XP_Button.
            for (const [name, style] of styles) {
                rows.push({ tag: "focus " + name, style: style, look: "focus", control: style === VitrelButton.XP_Button })
                rows.push({ tag: "checked " + name, style: style, look: "checked",
                            control: style === VitrelButton.XP_ToolBarButton })
            }
            return rows
        }

        function test_look(data) {
            const change = data.look === "focus" ? (b => b.forceActiveFocus(Qt.TabFocusReason)) : (b => { b.checked = true })
            const props = { style: data.style, colorButtonDown: "#d8e4f8", colorButtonUp: "#d8e4f8" }
            pointer.moveTo(root, root.width - 1, root.height - 1)
            const button = createTemporaryObject(controlsButton, root, { checkable: true })
            verify(changes(button, change), "the Button shows it")
            const push = createTemporaryObject(vitrelButton, root, Object.assign({ rules: VitrelButton.PushButtonRules }, props))
            verify(changes(push, change), "PushButtonRules show it")
            const control = createTemporaryObject(vitrelButton, root, props)
            tryVerify(() => control.leaves > 0)
            compare(changes(control, change), data.control, "ControlRules as the control draws it")
        }
    }
}
