#include "tools/console/option_reader.h"

#include <algorithm>

#include "tools/text/shown_text.h"

namespace kelvaron::tools {

namespace {

// An argument that is an option, not an operand: "-" alone is an operand.
bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

const OptionRule* FindRule(std::span<const OptionRule> rules, const std::string& name) {
  const auto found = std::find_if(rules.begin(), rules.end(),
                                  [&name](const OptionRule& rule) { return name == rule.name; });
  return found == rules.end() ? nullptr : &*found;
}

std::string Quoted(const std::string& text) { return "'" + ShownText(text, TextForm::kAnsi) + "'"; }

// Reads the option at arguments[i], and its value, moving i past what it
// took.
bool ReadOption(const std::vector<std::string>& arguments, std::span<const OptionRule> rules,
                std::size_t& i, GivenArguments& given, std::string& error) {
  const std::string& argument = arguments[i];
  const std::size_t equals = argument.find('=');
  const std::string name = argument.substr(0, equals);
  const OptionRule* rule = name.rfind("--", 0) == 0 ? FindRule(rules, name) : nullptr;
  if (rule == nullptr) {
    error = "unknown option " + Quoted(name);
    return false;
  }
  GivenOption option{name, {}};
  if (equals != std::string::npos) {
    if (rule->value == nullptr) {
      error = name + " takes no value, not " + Quoted(argument.substr(equals + 1));
      return false;
    }
    option.value = argument.substr(equals + 1);
  } else if (rule->value != nullptr) {
    if (i + 1 == arguments.size() || IsOption(arguments[i + 1])) {
      error = name + " needs " + rule->value + " after it, and none was given";
      return false;
    }
    option.value = arguments[++i];
  }
  given.options.push_back(std::move(option));
  return true;
}

}  // namespace

bool ReadArguments(const std::vector<std::string>& arguments, std::span<const OptionRule> rules,
                   GivenArguments& given, std::string& error) {
  given = GivenArguments();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      given.operands.insert(given.operands.end(),
                            arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            arguments.end());
      return true;
    }
    if (!IsOption(argument)) {
      given.operands.push_back(argument);
    } else if (!ReadOption(arguments, rules, i, given, error)) {
      return false;
    }
  }
  return true;
}

bool AsksForHelp(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") return false;
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

}  // namespace kelvaron::tools
