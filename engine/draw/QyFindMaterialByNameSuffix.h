#pragma once
// Finding a material by the end of its name.

class QyNodePtr;

/// The first runtime node of the material manager, in list order, whose name
/// (unnamed nodes count as "NoName") is at least as long as `text` and ends
/// with it; else the manager's definition of exactly that name (ignoring
/// case); else none. `out` holds the result with a reference of its own and
/// is returned. Null text, or no material manager, gives none.
QyNodePtr& QyFindMaterialByNameSuffix(QyNodePtr& out, const char* text);
