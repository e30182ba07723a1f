#pragma once
// The macro pair through which an engine class declares and defines the
// members every registered class has.

/// Declaring and defining a registered engine class, for example:
///
///   class QyDefRain : public QyDefTransformNode {           // QyDefRain.h
///    public:
///     QY_DECLARE_CLASS(QyDefRain);
///     QyDefRain();
///   };
///
///   QY_DEFINE_CLASS(QyDefRain, QyDefTransformNode, "QPRR", 304,        // QyDefRain.cpp
///                   QyParticleManager::Find())
///
/// In the class body (public section), one of:
///
///   QY_DECLARE_CLASS(Class);          objects are made by class (`CreateNew`
///                                     answers a new `Class`); the class
///                                     declares no attributes of its own
///   QY_DECLARE_CLASS_WITH_ATTRIBUTES(Class);
///                                     as above; the class defines
///                                     `RegisterAttributes` itself
///   QY_DECLARE_MANAGER_CLASS(Class);  a manager: never made by class, the
///                                     attributes are those its parent
///                                     declares (none for `QyManagerBase`)
///   QY_DECLARE_UNCREATABLE_CLASS(Class);
///                                     objects are never made by class
///                                     (`CreateNew` answers null); the class
///                                     declares no attributes of its own
///
/// Each also declares `GetClassDesc`, `StaticClassDesc` and `RegisterClass`.
///
/// In the source file, the one definition that names the registration the
/// class makes; each defines `StaticClassDesc` (the class's one static
/// descriptor) and `RegisterClass`. `tag` is the four-character class tag,
/// `size` the registered instance size, `manager` an expression for the
/// manager that owns the class's objects, evaluated before the prototype is
/// made:
///
///   QY_DEFINE_CLASS(Class, Parent, tag, size, manager)
///       a node class with a new prototype and a manager (`Register`)
///   QY_DEFINE_UNMANAGED_CLASS(Class, Parent, tag, size)
///       as above with no manager (`RegisterUnmanaged`)
///   QY_DEFINE_CHUNK_HEADER_CLASS(Class, Parent, tag, size, manager)
///       a chunk-header class with a new prototype (`RegisterChunkHeader`)
///   QY_DEFINE_MANAGER_CLASS(Class, Parent, tag, size)
///       a manager class whose prototype is no manager: the static manager
///       (`ms_pInstance`), made before the registration, stays the one the
///       class answers and is the class's manager (`Register`)
///   QY_DEFINE_WORKING_MANAGER_CLASS(Class, Parent, tag, size)
///       a manager class whose prototype is the working manager, written to
///       `ms_pInstance` (`RegisterManager`)
///   QY_DEFINE_CLASS_BY_NAME(Class, Parent, size, manager)
///       no prototype, tag "QMUK", the manager given or null
///       (`RegisterByNameForManager`)
///   QY_DEFINE_CLASS_BY_IDENTITY(Class, Parent, tag, size)
///       no prototype, no manager (`RegisterByIdentity`)
///
/// The two roots (`QyNodeBase`, `QyChunkHeaderBase`) declare these members
/// themselves; they and any class whose registration is none of the above
/// (the file manager) write `RegisterClass` after `QY_DEFINE_CLASS_DESC`.
/// Registration ignores the parent size; the definitions pass the parent's
/// recorded instance size. Nothing is registered before `main`:
/// `RegisterClass` runs when the layer's registration function calls it.

// --- Declarations (class body) ------------------------------------------------

// The arguments are class names, which cannot stand in parentheses, and
// constants passed straight to a call.
// NOLINTBEGIN(bugprone-macro-parentheses)

#define QY_DECLARE_CLASS_COMMON_(Class)        \
  QyClassDesc* GetClassDesc() const override { \
    return StaticClassDesc();                  \
  }                                            \
  static QyClassDesc* StaticClassDesc();       \
  static void RegisterClass()

#define QY_DECLARE_CLASS(Class)                                                                \
  Class* CreateNew() override {                                                                \
    return new Class;                                                                          \
  }                                                                                            \
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {} \
  QY_DECLARE_CLASS_COMMON_(Class)

#define QY_DECLARE_CLASS_WITH_ATTRIBUTES(Class)                                      \
  Class* CreateNew() override {                                                      \
    return new Class;                                                                \
  }                                                                                  \
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override; \
  QY_DECLARE_CLASS_COMMON_(Class)

#define QY_DECLARE_MANAGER_CLASS(Class) QY_DECLARE_CLASS_COMMON_(Class)

#define QY_DECLARE_UNCREATABLE_CLASS(Class)                                                    \
  Class* CreateNew() override {                                                                \
    return nullptr;                                                                            \
  }                                                                                            \
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {} \
  QY_DECLARE_CLASS_COMMON_(Class)

// --- Definitions (source file) ------------------------------------------------

#define QY_DEFINE_CLASS_DESC(Class)       \
  QyClassDesc* Class::StaticClassDesc() { \
    static QyClassDesc desc;              \
    return &desc;                         \
  }

// The parent's recorded instance size (registration does not use it).
#define QY_PARENT_SIZE_(Parent) Parent::StaticClassDesc()->GetClassId().m_uiInstanceSize

#define QY_DEFINE_CLASS(Class, Parent, tag, size, manager)                                                 \
  QY_DEFINE_CLASS_DESC(Class)                                                                              \
  void Class::RegisterClass() {                                                                            \
    QyManagerBase* owner = (manager);                                                                      \
    StaticClassDesc()->Register(#Class, Parent::StaticClassDesc(), QyClassId{QyMakeTag(tag)}, owner, size, \
                                QY_PARENT_SIZE_(Parent), new Class);                                       \
  }

#define QY_DEFINE_UNMANAGED_CLASS(Class, Parent, tag, size)                                                  \
  QY_DEFINE_CLASS_DESC(Class)                                                                                \
  void Class::RegisterClass() {                                                                              \
    StaticClassDesc()->RegisterUnmanaged(#Class, Parent::StaticClassDesc(), QyClassId{QyMakeTag(tag)}, size, \
                                         QY_PARENT_SIZE_(Parent), new Class);                                \
  }

#define QY_DEFINE_CHUNK_HEADER_CLASS(Class, Parent, tag, size, manager)                                  \
  QY_DEFINE_CLASS_DESC(Class)                                                                            \
  void Class::RegisterClass() {                                                                          \
    QyManagerBase* owner = (manager);                                                                    \
    StaticClassDesc()->RegisterChunkHeader(#Class, Parent::StaticClassDesc(), QyClassId{QyMakeTag(tag)}, \
                                           owner, size, QY_PARENT_SIZE_(Parent), new Class);             \
  }

#define QY_DEFINE_MANAGER_CLASS(Class, Parent, tag, size)                                                    \
  QY_DEFINE_CLASS_DESC(Class)                                                                                \
  void Class::RegisterClass() {                                                                              \
    /* The static manager is made before its class is registered; the prototype is never the manager. */     \
    auto* manager = ms_pInstance;                                                                            \
    auto* prototype = new Class;                                                                             \
    ms_pInstance = manager;                                                                                  \
    StaticClassDesc()->Register(#Class, Parent::StaticClassDesc(), QyClassId{QyMakeTag(tag)}, manager, size, \
                                QY_PARENT_SIZE_(Parent), prototype);                                         \
  }

#define QY_DEFINE_WORKING_MANAGER_CLASS(Class, Parent, tag, size)                                    \
  QY_DEFINE_CLASS_DESC(Class)                                                                        \
  void Class::RegisterClass() {                                                                      \
    StaticClassDesc()->RegisterManager(#Class, Parent::StaticClassDesc(), QyClassId{QyMakeTag(tag)}, \
                                       &ms_pInstance, size, QY_PARENT_SIZE_(Parent), new Class);     \
  }

#define QY_DEFINE_CLASS_BY_NAME(Class, Parent, size, manager)                                       \
  QY_DEFINE_CLASS_DESC(Class)                                                                       \
  void Class::RegisterClass() {                                                                     \
    StaticClassDesc()->RegisterByNameForManager(#Class, Parent::StaticClassDesc(), (manager), size, \
                                                QY_PARENT_SIZE_(Parent));                           \
  }

#define QY_DEFINE_CLASS_BY_IDENTITY(Class, Parent, tag, size)                                           \
  QY_DEFINE_CLASS_DESC(Class)                                                                           \
  void Class::RegisterClass() {                                                                         \
    StaticClassDesc()->RegisterByIdentity(#Class, Parent::StaticClassDesc(), QyClassId{QyMakeTag(tag)}, \
                                          size, QY_PARENT_SIZE_(Parent));                               \
  }
// NOLINTEND(bugprone-macro-parentheses)
