#include "tablestore/Session.h"

namespace scholing {

Session& DefaultSession()
{
    static Session session;
    return session;
}

}  // namespace scholing
