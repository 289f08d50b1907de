// run subsystem
