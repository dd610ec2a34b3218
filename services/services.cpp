// The services library gains its stand-ins with the backend.
