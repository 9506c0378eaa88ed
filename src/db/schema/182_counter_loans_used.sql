-- The take of a run that stored its work: the run's unit of work writes the
-- take's id here with its work, so a take whose connection is gone is
-- given back only when no such row says its run was stored. The row and
-- the take's record go together once the take's connection is gone.
CREATE TABLE MORVALINE_NUMERO_USADO (
  ID  VARCHAR(38) NOT NULL PRIMARY KEY
);
