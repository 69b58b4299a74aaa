#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class LayoutAction;
class Widget;

// Builds widget trees from layout files (our JSON format, see Resources/LAYOUT_FORMAT.md) and
// hands their named actions to ActionManagerEx. A file is parsed once and kept until purge().
class GUIReader {
public:
    static GUIReader* getInstance();
    static void destroyInstance();

    // A new tree, autoreleased; null (with a log line) when the file is missing, is not JSON or
    // has no root widget. Faults inside the tree (a wrong field, an unknown widget type) are
    // logged and the field keeps its default.
    Widget* widgetFromJsonFile(const std::string& file);
    // Forgets every parsed file (trees already built keep working).
    void purge();
    size_t cachedFileCount() const { return cache_.size(); }

    ~GUIReader();

private:
    struct ParsedLayout;
    GUIReader() = default;
    std::shared_ptr<ParsedLayout> load(const std::string& file);

    std::map<std::string, std::shared_ptr<ParsedLayout>> cache_;
};

}  // namespace engine
