#pragma once

// What Find all's scope entries cover and say: the whole index, the section or the group that
// is selected in its list.

#include <QString>
#include <cstddef>

#include "core/search/files_scope.h"

class QComboBox;

// The entries of Find all's Scope, in their order: the Files lines a search covers.
enum class FindAllScope { WholeIndex, Section, Group };

// The Files lines `scope` covers now, of `fileCount`.
tarnwick::FilesRange FindAllScopeRange(FindAllScope scope, std::size_t fileCount);
// The entry's text: "Section: Sorting", "Group: none selected" (the whole index: empty).
QString FindAllScopeEntry(FindAllScope scope);
// Why nothing is searched when `range` of `scope` (entry text `entry`) is empty; empty when
// it is not, or for the whole index.
QString FindAllScopeRefusal(FindAllScope scope, tarnwick::FilesRange range, const QString& entry);
// Describes the scope's box as "In: ENTRY" to a screen reader from now on, following its entry
// and the entries' texts, so that the reader says what a search covers.
void DescribeScopeForReaders(QComboBox* scope);
