// One running instance per key, for single-launch applications.
//
// The instance holds an abstract Unix socket named after the key (and the
// user). Binding a name is atomic, so of two processes starting together
// exactly one wins, and the kernel frees the name when its process ends, so
// nothing stale is left behind by a crash. A later launch connects to the
// name, asks the instance to come to the front, with the activation token its
// launcher gave it if any, waits for its answer and then ends. Both sides
// check that the other runs as the same user.
#ifndef KIT_APP_LAUNCH_GUARD_H
#define KIT_APP_LAUNCH_GUARD_H

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace kit {

class LaunchGuard {
public:
    enum class Outcome {
        Claimed,      // this process is now the instance
        HandedOver,   // another instance was asked to come forward and agreed
        Unavailable,  // neither: the caller runs as one more instance
    };

    // Becomes the instance for `key`, filling `guard`, or asks the instance
    // that holds it to come to the front, passing it `activationToken` (see
    // IsLaunchToken; one that is not is not passed).
    static Outcome Claim(const std::string& key, std::unique_ptr<LaunchGuard>* guard,
                         const std::string& activationToken = "");

    // Stops serving later launches and frees the key.
    ~LaunchGuard();
    LaunchGuard(const LaunchGuard&) = delete;
    LaunchGuard& operator=(const LaunchGuard&) = delete;

    // Serves later launches on a thread of its own, calling `relaunched` there
    // once for each, with the launch's activation token (empty for none):
    // true when the application took the request and came to the front, and
    // only then is the launch answered and ends. Else it runs as one more
    // instance, or becomes the instance once this one has gone. `relaunched`
    // may wait for the application, within a bound.
    using Relaunched = std::function<bool(const std::string& activationToken)>;
    void Listen(Relaunched relaunched);

private:
    LaunchGuard(int socket, int stopRead, int stopWrite);
    void Serve();

    int fSocket;
    int fStopRead;
    int fStopWrite;
    Relaunched fRelaunched;
    std::thread fThread;
};

}  // namespace kit

#endif
