#pragma once
// The exit codes of the single-instance test's peer (single_instance_peer.cpp).

enum PeerExit {
    HandedOver = 0,    // a hand-over: the instance answered
    Answered = 0,      // --unchecked: the instance answered
    NothingSent = 0,   // --listen: the start went without sending anything
    BadArguments = 2,  // no socket name, or one the peer cannot listen on
    NoInstance = 3,    // a hand-over: no instance of this user answered
    Dropped = 4,       // --unchecked: the instance dropped the connection unanswered
    SomethingSent = 4, // --listen: the start sent something
    NoStart = 5        // --listen: no start came
};
