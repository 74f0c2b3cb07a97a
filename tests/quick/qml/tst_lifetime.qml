import QtQuick
import QtTest
import Vitrel

// A handler may delete the button it was called from.
Item {
    id: root
    width: 300
    height: 200

    Loader {
        id: loader
        active: true
        sourceComponent: VitrelButton {
            width: 120; height: 40
            text: "Gone"
            onClicked: loader.active = false
        }
    }

    Component {
        id: destroying
        VitrelButton {
            width: 120; height: 40
            property int leaves: 0  // the poll's ticks that found the pointer away
            onMouseLeft: leaves++
            onClicked: destroy()
            onPressed: root.presses++
        }
    }
    property int presses: 0

    TestCase {
        name: "Lifetime"
        when: windowShown

        function test_aLoaderUnloadsItFromClicked() {
            const button = loader.item
            verify(button)
            mouseClick(button, 60, 20)
            verify(!loader.item)
            wait(20)  // the poll and the scene graph find nothing of it
            loader.active = true
            verify(loader.item)
            loader.item.click()
            verify(!loader.item)
        }

        function test_destroyFromClicked() {
            const button = destroying.createObject(root)
            let gone = false
            button.Component.destruction.connect(() => gone = true)
            // Past the first tick after creation and the one the focus
            // starts, each of which would end the press's look.
            pointer.moveTo(root, root.width - 1, root.height - 1)
            tryVerify(() => button.leaves > 0)
            button.forceActiveFocus()
            tryVerify(() => button.leaves > 1)
            keyClick(Qt.Key_Return)
            compare(root.presses, 1)
            tryVerify(() => gone)
            wait(20)
        }
    }
}
