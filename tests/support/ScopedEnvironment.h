// Sets the process's environment variables for one test and puts the old
// values back after.
#ifndef KIT_TEST_SCOPED_ENVIRONMENT_H
#define KIT_TEST_SCOPED_ENVIRONMENT_H

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace kit::test {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    // Each of `values` set, or unset where it has none.
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values)
            Set(name.c_str(), value ? value->c_str() : nullptr);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // `value` null: unset.
    void Set(const char* name, const char* value) {
        if (fSaved.find(name) == fSaved.end()) {
            const char* old = getenv(name);
            fSaved[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    ~ScopedEnvironment() {
        for (const auto& [name, value] : fSaved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> fSaved;
};

}  // namespace kit::test

#endif
