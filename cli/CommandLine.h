// Pieces every glimtrace-cli command needs: reading its arguments, and
// printing one safe line about a failure.
#pragma once

#include "cli/Commands.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace glimcli {

// Bad arguments; the command prints the text and its short usage (exit 2).
struct UsageError {
    std::string text;
};

// Walks the arguments: those that start with '-' (but "-" itself, and all
// after "--") go to takeOption, which may consume values through the index
// and returns false for an option it does not know (a UsageError then); the
// others go to takeOperand.
void WalkArguments(const Args& args, const std::function<bool(std::size_t& i)>& takeOption,
                   const std::function<void(const std::string&)>& takeOperand);

// WalkArguments for a command of one operand, `what` ("picture", "folder")
// in its errors: a second operand is an error, and so is none (or an empty
// one) unless the options asked for help.
void WalkArgumentsForOne(const Args& args, const std::function<bool(std::size_t& i)>& takeOption,
                         std::optional<std::string>& operand, std::string_view what, const bool& helpAsked);

// The value of option `name` when args[i] is "NAME=VALUE" or "NAME VALUE"
// (i then moves onto the value); nothing when args[i] is another option.
std::optional<std::string> TakeValue(const Args& args, std::size_t& i, std::string_view name);

// text as a whole number in min..max, else a UsageError that names the option.
int32_t ParseWholeNumber(std::string_view text, int32_t min, int32_t max, std::string_view option);

// Text from files and errors made safe for one line of a terminal: CR LF
// becomes a blank, and whatever the terminal would not print as a character
// a '?': every control character, C1 ones (such as the one-character CSI)
// included, and bytes that are no character of the locale's set.
std::string ShownText(std::string_view text);

// A path or name in single quotes, for a message that Fail makes safe.
std::string Quoted(const std::string& text);

// "glimtrace-cli: MESSAGE" on standard error, made safe; returns ExitFailure.
int Fail(std::string_view message);

// The error line about one file, made safe: "glimtrace-cli: FILE: MESSAGE
// (CAUSE)". FILE is left out when the message names the file in full
// already (cannot open, cannot create); CAUSE is added where the message
// alone does not say what went wrong: the system's reason a write failed
// ("No space left on device"), or that a picture has too few rows to
// convert. Returns ExitFailure.
int FailAbout(std::string_view file, const std::exception& error);

// Bad arguments: the error line and the command's short usage on standard
// error; returns ExitUsage.
int FailUsage(const UsageError& error, std::string_view shortUsage);

// The frame of every command: parse the arguments (bad ones end in
// FailUsage), answer --help with `help`, else run `body` with the options;
// an error that leaves it becomes the one error line.
template <class Parse, class Body>
int RunCommand(const Args& args, Parse parse, std::string_view help, std::string_view shortUsage, Body body)
{
    decltype(parse(args)) options;
    try {
        options = parse(args);
    } catch (const UsageError& error) {
        return FailUsage(error, shortUsage);
    }
    if (options.help) {
        std::cout << help;
        return ExitOk;
    }
    try {
        return body(options);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}

// The options a command would run with: nothing when its arguments ask
// for help or are bad, when it only prints.
template <class Parse>
auto OptionsToRun(const Args& args, Parse parse) -> std::optional<decltype(parse(args))>
{
    try {
        auto options = parse(args);
        if (options.help)
            return std::nullopt;
        return options;
    } catch (const UsageError&) {
        return std::nullopt;
    }
}

} // namespace glimcli
