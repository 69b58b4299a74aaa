#pragma once

#include <map>
#include <memory>
#include <string>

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
    // The same from text already in memory (not cached); `file` names it in log lines and to
    // the action player.
    Widget* widgetFromJsonString(const std::string& json, const std::string& file);
    // Forgets every parsed file (trees already built keep working).
    void purge();
    size_t cachedFileCount() const { return cache_.size(); }

    ~GUIReader();

private:
    struct ParsedLayout;
    GUIReader() = default;
    std::shared_ptr<ParsedLayout> load(const std::string& file);
    static std::shared_ptr<ParsedLayout> parse(const std::string& json, const std::string& file);
    static Widget* build(const ParsedLayout& parsed, const std::string& file);

    std::map<std::string, std::shared_ptr<ParsedLayout>> cache_;
};

}  // namespace engine
