#pragma once
// Builds the node that one element of a workspace or project file describes.

#include <cstdint>

#include "engine/core/QyNodePtr.h"

class QyAttribute;
class QyString;

/// The parts of a top-level element's name: two characters of kind (not
/// read), the manager's class tag, one separator, the node's class tag
/// (eleven characters at least). A name that holds "I-" anywhere (ASCII case
/// ignored) describes a runtime instance, any other a definition.
struct QyElementName {
  bool m_bInstance = false;
  std::uint32_t m_uiManagerTag = 0;
  std::uint32_t m_uiClassTag = 0;
};

/// Splits an element name; false, leaving `parsed` alone, when the name is
/// shorter than eleven characters.
bool QyParseElementName(const QyString& name, QyElementName* parsed);

/// Builds the node that a top-level element of a workspace or project file
/// describes, and returns it (null when the element is skipped).
///
/// The element's children, in order: the node's name; optionally "QyParent"
/// naming the parent as "<manager tag>:<class tag>:<name>" (any separators);
/// for an instance, the name of the definition to instance (none when the
/// child is missing); then any children, each a group named after a class of
/// the node's chain whose entries set that class's attributes by name
/// (`QyNodeBase::ApplyAttributes`). Of the base flags, an element changes
/// only enabled, render and update.
///
/// Definitions are found by name in their manager or made: a project
/// ("QMPD") by loading the project file of that name, a data package
/// ("QMDF") by loading it with its scenes instanced into "QyDefaultWindow",
/// anything else by class. Instances are found by name or made from their
/// definition (or by class), then hung under their explicit parent, else
/// (unless they are windows, scenes or areas) under the area containing
/// their position, else under the default scene. Nodes built while a
/// project loads are recorded in it; projects built while a workspace loads
/// join its list.
///
/// Skipped, silently: a name under eleven characters; no name child; a
/// manager and class no manager lists (every "QMUK" element); a "QyParent"
/// text too short for its two tags or naming an unknown manager; a
/// definition's parent that does not exist; an instance named
/// "QyDefaultScene" or "QyDefaultWindow"; a node that can be neither found
/// nor made. Main thread only.
QyNodePtr QyBuildDefinitionTree(QyAttribute* element);
