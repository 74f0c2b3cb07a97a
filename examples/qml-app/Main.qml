// A settings window: a checkable Crystal toggle, and Save and Cancel.
import QtQuick
import Vitrel

Window {
    width: 280; height: 150; visible: true
    title: "Vitrel settings"
    color: "#d4d0c8"

    Column {
        x: 20; y: 20; spacing: 10
        VitrelButton {
            objectName: "sync"
            width: 240; height: 40
            style: VitrelButton.Crystal
            text: "&Sync"
            checkable: true
        }
        Row {
            spacing: 10
            VitrelButton {
                objectName: "save"
                width: 115; height: 40
                text: "Sa&ve"
            }
            VitrelButton {
                width: 115; height: 40
                text: "Cancel"
                onClicked: Qt.quit()
            }
        }
    }
}
