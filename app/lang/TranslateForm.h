// Windows in the language in force: section = the window's object name; "Caption" is its
// title, "<name>.Caption", "<name>.Hint", "<name>.Lines[i]" and "<name>.Items[i]" the texts
// of its components. Texts are replaced, never added; without a language file, or for a
// key the file lacks, the built-in text stays.
#pragma once

class QObject;
class QWidget;

namespace orvane {

// Translates `window` and every named descendant, in creation order.
void TranslateForm(QWidget& window);

// Marks a component whose texts the program sets at run time (a message, an answer):
// the language file never replaces them.
void MarkRuntimeText(QObject& component);

}  // namespace orvane
