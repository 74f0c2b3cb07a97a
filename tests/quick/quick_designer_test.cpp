// The module's designer files as a visual QML designer reads them from an
// installed prefix (no such designer is installed here; the files are held
// to their documented format): each designer/*.metainfo in QML syntax, of
// the MetaInfo > Type > ItemLibraryEntry > Property structure and no other
// names, its type the module's, its icons beside it, its import and
// version the module's own, and the item its entry drops (the entry's
// properties written as a designer writes them) made from the installed
// module with those values. The qmldir says the module supports a
// designer, and names its type information.
//
//   quick_designer_test MODULE_DIR   (<prefix>/<libdir>/qt6/qml/Vitrel)

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListProperty>
#include <QRegularExpression>
#include <QtQml/qqml.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace vitrel::quick {
namespace {

QString gModuleDir;

// The vocabulary of a .metainfo file: each element and the names it may
// hold, registered as QML types so that Qt's own QML parser reads the file
// and refuses a name the format does not have.
class MetaProperty : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString type MEMBER type)
  Q_PROPERTY(QVariant value MEMBER value)

 public:
  QString name, type;
  QVariant value;
};

class MetaQmlSource : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString source MEMBER source)

 public:
  QString source;
};

// An element that holds others.
class MetaList : public QObject {
  Q_OBJECT
  Q_PROPERTY(QQmlListProperty<QObject> data READ data)
  Q_CLASSINFO("DefaultProperty", "data")

 public:
  QQmlListProperty<QObject> data() { return {this, &children}; }
  QList<QObject*> children;
};

class MetaEntry : public MetaList {
  Q_OBJECT
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString category MEMBER category)
  Q_PROPERTY(QString libraryIcon MEMBER libraryIcon)
  Q_PROPERTY(QString version MEMBER version)
  Q_PROPERTY(QString requiredImport MEMBER requiredImport)
  Q_PROPERTY(QString toolTip MEMBER toolTip)

 public:
  QString name, category, libraryIcon, version, requiredImport, toolTip;
};

class MetaHints : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariant visibleInNavigator MEMBER visibleInNavigator)
  Q_PROPERTY(QVariant visibleInLibrary MEMBER visibleInLibrary)
  Q_PROPERTY(QVariant canBeContainer MEMBER canBeContainer)
  Q_PROPERTY(QVariant canBeDroppedInNavigator MEMBER canBeDroppedInNavigator)
  Q_PROPERTY(QVariant canBeDroppedInFormEditor MEMBER canBeDroppedInFormEditor)
  Q_PROPERTY(QVariant forceClip MEMBER forceClip)
  Q_PROPERTY(QVariant doesLayoutChildren MEMBER doesLayoutChildren)

 public:
  QVariant visibleInNavigator, visibleInLibrary, canBeContainer, canBeDroppedInNavigator, canBeDroppedInFormEditor,
      forceClip, doesLayoutChildren;
};

class MetaType : public MetaList {
  Q_OBJECT
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString icon MEMBER icon)

 public:
  QString name, icon;
};

class MetaInfo : public MetaList {
  Q_OBJECT
};

constexpr const char* kFormatUri = "VitrelTest.DesignerMetaInfo";

void RegisterFormat() {
  qmlRegisterType<MetaInfo>(kFormatUri, 1, 0, "MetaInfo");
  qmlRegisterType<MetaType>(kFormatUri, 1, 0, "Type");
  qmlRegisterType<MetaHints>(kFormatUri, 1, 0, "Hints");
  qmlRegisterType<MetaEntry>(kFormatUri, 1, 0, "ItemLibraryEntry");
  qmlRegisterType<MetaProperty>(kFormatUri, 1, 0, "Property");
  qmlRegisterType<MetaQmlSource>(kFormatUri, 1, 0, "QmlSource");
}

QString Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// The value as a designer writes it into the dropped item's QML: a binding
// or an enumeration as it stands, a string or colour quoted, a number or
// truth as it is.
QString QmlValue(const MetaProperty& property) {
  if (property.type == "binding" || property.type == "enum") return property.value.toString();
  if (property.type == "string" || property.type == "QString" || property.type == "color" ||
      property.type == "url" || property.type == "QUrl") {
    return '"' + property.value.toString() + '"';
  }
  return property.value.toString();
}

TEST(QuickDesignerTest, TheInstalledMetaInfoLoadsAsADesignerReadsIt) {
  ASSERT_FALSE(gModuleDir.isEmpty()) << "give the installed module's folder";
  const QDir module(gModuleDir);
  const QDir qmlRoot = QFileInfo(module.absolutePath()).dir();

  // The qmldir: the module's name, a designer's consent, its type information.
  const QString qmldir = Read(module.filePath("qmldir"));
  const QString uri = QRegularExpression("^module\\s+(\\S+)", QRegularExpression::MultilineOption).match(qmldir).captured(1);
  ASSERT_FALSE(uri.isEmpty()) << "no module line in " << module.filePath("qmldir").toStdString();
  EXPECT_TRUE(QRegularExpression("^designersupported\\s*$", QRegularExpression::MultilineOption).match(qmldir).hasMatch())
      << "without designersupported a designer does not load the module's plugin";
  const QString typeinfo = QRegularExpression("^typeinfo\\s+(\\S+)", QRegularExpression::MultilineOption).match(qmldir).captured(1);
  ASSERT_FALSE(typeinfo.isEmpty());
  const QString qmltypes = Read(module.filePath(typeinfo));
  ASSERT_FALSE(qmltypes.isEmpty()) << typeinfo.toStdString() << " is not installed";

  const QDir designer(module.filePath("designer"));
  const QStringList files = designer.entryList({"*.metainfo"}, QDir::Files);
  ASSERT_FALSE(files.isEmpty()) << "no .metainfo in " << designer.path().toStdString();

  QQmlEngine engine;
  // The installed prefix first: the module found is the installed one.
  engine.setImportPathList(QStringList{qmlRoot.absolutePath()} + engine.importPathList());
  int entries = 0;
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    QQmlComponent component(&engine);
    component.setData("import " + QByteArray(kFormatUri) + "\n" + Read(designer.filePath(name)).toUtf8(),
                      QUrl::fromLocalFile(designer.filePath(name)));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << "not the format (line numbers one past the file's): "
                             << component.errorString().toStdString();
    auto* info = qobject_cast<MetaInfo*>(root.get());
    ASSERT_NE(info, nullptr) << "the file's root is not MetaInfo";
    ASSERT_FALSE(info->children.isEmpty());
    for (QObject* child : info->children) {
      auto* type = qobject_cast<MetaType*>(child);
      ASSERT_NE(type, nullptr) << "MetaInfo holds only Type";
      SCOPED_TRACE(type->name.toStdString());
      // <module>.<type>, a type the module exports.
      ASSERT_TRUE(type->name.startsWith(uri + '.'));
      const QString typeName = type->name.mid(uri.size() + 1);
      const QRegularExpression exported("\"" + QRegularExpression::escape(uri + '/' + typeName) + " (\\d+\\.\\d+)\"");
      const QString exportedVersion = exported.match(qmltypes).captured(1);
      ASSERT_FALSE(exportedVersion.isEmpty()) << "the module's type information exports no " << typeName.toStdString();
      // Icons are paths from the designer folder.
      const auto icon = [&](const QString& path) {
        const QString file = designer.filePath(path);
        QImageReader reader(file);
        const QSize size = reader.size();
        return !path.isEmpty() && QFileInfo(path).isRelative() && reader.canRead() && !size.isEmpty();
      };
      EXPECT_TRUE(icon(type->icon)) << "the type's icon " << type->icon.toStdString();
      for (QObject* part : type->children) {
        if (qobject_cast<MetaHints*>(part) != nullptr) continue;
        auto* entry = qobject_cast<MetaEntry*>(part);
        ASSERT_NE(entry, nullptr) << "a Type holds Hints and ItemLibraryEntry only";
        ++entries;
        EXPECT_FALSE(entry->name.isEmpty());
        EXPECT_FALSE(entry->category.isEmpty());
        EXPECT_TRUE(icon(entry->libraryIcon)) << "the entry's icon " << entry->libraryIcon.toStdString();
        EXPECT_EQ(entry->requiredImport, uri);
        EXPECT_EQ(entry->version, exportedVersion);
        // The item the entry drops, as a designer writes it.
        QString body;
        QList<const MetaProperty*> properties;
        for (QObject* item : entry->children) {
          if (qobject_cast<MetaQmlSource*>(item) != nullptr) continue;
          auto* property = qobject_cast<MetaProperty*>(item);
          ASSERT_NE(property, nullptr) << "an entry holds Property and QmlSource only";
          static const QStringList kTypes = {"binding", "enum",  "string", "QString", "color",
                                             "url",     "QUrl",  "int",    "real",    "bool"};
          EXPECT_TRUE(kTypes.contains(property->type)) << property->name.toStdString() << ": " << property->type.toStdString();
          body += property->name + ": " + QmlValue(*property) + "\n";
          properties.push_back(property);
        }
        QQmlComponent drop(&engine);
        drop.setData(("import QtQuick\nimport " + entry->requiredImport + " " + entry->version + "\n" + typeName +
                      " {\n" + body + "}\n")
                         .toUtf8(),
                     QUrl());
        std::unique_ptr<QObject> dropped(drop.create());
        ASSERT_NE(dropped, nullptr) << drop.errorString().toStdString();
        EXPECT_EQ(QString::fromLatin1(dropped->metaObject()->className()), "vitrel::quick::VitrelQuickButton");
        for (const MetaProperty* property : properties) {
          SCOPED_TRACE(property->name.toStdString());
          const QVariant read = dropped->property(property->name.toUtf8().constData());
          ASSERT_TRUE(read.isValid()) << "the item has no such property";
          if (property->type == "int" || property->type == "real") {
            EXPECT_DOUBLE_EQ(read.toDouble(), property->value.toDouble());
          } else if (property->type == "enum") {
            // Type.Key: the key's value in the item's enumeration.
            const QString key = property->value.toString().section('.', -1);
            const QMetaObject& meta = *dropped->metaObject();
            const QMetaEnum enumeration = meta.property(meta.indexOfProperty(property->name.toUtf8())).enumerator();
            EXPECT_EQ(read.toInt(), enumeration.keyToValue(key.toUtf8()));
          }
        }
      }
    }
  }
  EXPECT_GT(entries, 0) << "no ItemLibraryEntry: the library shows nothing";

  // The plugin came from the installed prefix, not the build tree.
  const QString maps = Read("/proc/self/maps");
  EXPECT_TRUE(maps.contains(QFileInfo(module.absolutePath()).canonicalFilePath()))
      << "the module's plugin was not loaded from " << module.absolutePath().toStdString();
}

}  // namespace
}  // namespace vitrel::quick

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc > 1) vitrel::quick::gModuleDir = QString::fromLocal8Bit(argv[1]);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  vitrel::quick::RegisterFormat();
  return RUN_ALL_TESTS();
}

#include "quick_designer_test.moc"
