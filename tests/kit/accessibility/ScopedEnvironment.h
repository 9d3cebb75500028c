// Variables of the process set for one test, and what was there put back
// when it ends.
#ifndef KIT_TEST_SCOPED_ENVIRONMENT_H
#define KIT_TEST_SCOPED_ENVIRONMENT_H

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace kit::test {

class ScopedEnvironment {
public:
    // Unsets `name` when `value` is null.
    void Set(const char* name, const char* value) {
        if (fSaved.find(name) == fSaved.end()) {
            const char* old = getenv(name);
            fSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : fSaved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> fSaved;
};

}  // namespace kit::test

#endif
