import QtQuick
import QtQuick.Controls
import QtTest
import Vitrel

// Where the pointer goes: through the cut corners to what lies beneath,
// away when a popup covers the button, and off a press that a Flickable
// takes over.
Item {
    id: root
    width: 400
    height: 300

    MouseArea {
        id: beneath
        anchors.fill: parent
        hoverEnabled: true
        property int clicks: 0
        onClicked: clicks++
    }

    VitrelButton {
        id: crystal
        x: 20; y: 20; width: 120; height: 40
        style: VitrelButton.Crystal
        text: "Crystal"
    }

    Popup {
        id: popup
        x: 0; y: 0; width: 200; height: 100
        modal: false
        closePolicy: Popup.NoAutoClose
    }

    Flickable {
        id: flickable
        x: 200; y: 100; width: 150; height: 150
        contentHeight: 600
        VitrelButton { id: inFlickable; y: 20; width: 120; height: 40; text: "Flick me" }
    }

    SignalSpy { id: clicked; target: crystal; signalName: "clicked" }
    SignalSpy { id: left; target: crystal; signalName: "mouseLeft" }
    SignalSpy { id: canceled; target: inFlickable; signalName: "canceled" }
    SignalSpy { id: held; target: crystal; signalName: "pressAndHold" }
    SignalSpy { id: flickClicked; target: inFlickable; signalName: "clicked" }

    TestCase {
        name: "Pointer"
        when: windowShown

        function init() {
            pointer.moveTo(root, 390, 290)
            tryVerify(() => !crystal.hovered)
            clicked.clear()
            beneath.clicks = 0
        }

        function test_corner_data() {
            return [{ tag: "top left", x: 0, y: 0, button: false }, { tag: "bottom right", x: 119, y: 39, button: false },
                    { tag: "top right", x: 119, y: 0, button: false }, { tag: "centre", x: 60, y: 20, button: true }]
        }

        function test_corner(data) {
            mouseClick(crystal, data.x + 0.5, data.y + 0.5)
            compare(clicked.count, data.button ? 1 : 0)
            compare(beneath.clicks, data.button ? 0 : 1)
        }

        function test_hoverFallsThroughACorner() {
            pointer.moveTo(crystal, 0.5, 0.5)
            verify(beneath.containsMouse)
            verify(!crystal.hovered)
            pointer.moveTo(crystal, 60, 20)
            tryVerify(() => crystal.hovered)
        }

        function test_aPopupEndsTheHover() {
            pointer.moveTo(crystal, 60, 20)
            tryVerify(() => crystal.hovered)
            left.clear()
            popup.open()
            tryVerify(() => !crystal.hovered, 3000)
            compare(left.count, 1)
            popup.close()
            tryVerify(() => !popup.visible)
        }

        function test_pressAndHold() {
            held.clear()
            pointer.moveTo(crystal, 60, 20)
            mousePress(crystal, 60, 20)
            held.wait(Qt.styleHints.mousePressAndHoldInterval + 2000)
            verify(crystal.pressed)
            mouseRelease(crystal, 60, 20)
            compare(held.count, 1)
            // The control still clicks on the release.
            compare(clicked.count, 1)
        }

        function test_aFlickCancelsThePress() {
            canceled.clear()
            flickClicked.clear()
            // The pointer itself moves, as a finger or a mouse drags: the
            // control's poll reads where it is.
            pointer.moveTo(inFlickable, 60, 20)
            mousePress(inFlickable, 60, 20)
            verify(inFlickable.pressed)
            for (let y = 18; y >= 0; y -= 2) pointer.moveTo(inFlickable, 60, y)
            verify(flickable.dragging)
            mouseRelease(inFlickable, 60, 0)
            compare(canceled.count, 1)
            verify(!inFlickable.pressed && !inFlickable.down)
            compare(flickClicked.count, 0)
            flickable.contentY = 0
        }
    }
}
